// torvane: sets the missiles, bombs and money of a saved game to their largest values.
#include <string>

#include "torvane/program/command_line.hpp"
#include "torvane/program/program.hpp"
#include "torvane/maximizer/main_menu.hpp"

namespace {
// Ends with the heading "Machine options:" because main() appends the shared option list right
// after it.
constexpr const char* kHelp =
    "usage: torvane [--help | --version] [machine options]\n"
    "\n"
    "An interactive text-mode program: choose from the menu, type the path of a saved\n"
    "game, and it writes 255 into the game's missile and bomb counts (choice 3) or into\n"
    "its two money bytes (choice 2). Nothing else in the file changes. Work on a copy.\n"
    "Needs a terminal of at least 80x25. Keys: a digit and Enter in the menu (9 and\n"
    "Enter quits); in the path field Escape clears it, and Enter on the empty field goes\n"
    "back to the menu without writing; a mouse click confirms a field.\n"
    "\n"
    "Machine options:\n";
}  // namespace

int main(int argc, char** argv) {
  using namespace torvane;
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane", TORVANE_VERSION, help};
  program::ProgramOptions options;
  // A status here means the run is over before the menu starts, and it becomes the exit code.
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  // Whatever is still counted in argc was not taken as an option. The program accepts no file name
  // here, since the path is typed in the menu, so the first leftover is reported and nothing is
  // run.
  if (argc > 1) return program::unknownArgument(text.name, argv[1]);
  return program::runProgram([] { maximizer::runMainMenu(); }, options);
}
