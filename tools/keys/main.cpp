// torvane-keys: shows, for every key and click, what a toolkit program reads (see
// key_viewer.hpp). This is how a user finds out what a terminal sends.
#include <string>

#include "tools/command_line/command_line.hpp"
#include "tools/keys/key_viewer.hpp"
#include "torvane/console/program.hpp"

namespace {
constexpr const char* kHelp =
    "usage: torvane-keys [--help | --version] [machine options]\n"
    "\n"
    "A full-screen viewer of what a toolkit program reads from this terminal: for every\n"
    "key or mouse click the toolkit key code, the BIOS scan code and character, the shift\n"
    "flags and the mouse cell and buttons, newest at the top. Press Escape twice in a row\n"
    "to end. Inside tmux, `set -g mouse on` lets clicks through and `set -s escape-time 10`\n"
    "makes Escape quick.\n"
    "\n"
    "Machine options:\n";
}  // namespace

int main(int argc, char** argv) {
  using namespace torvane;
  const std::string help = std::string(kHelp) + std::string(tools::kMachineOptionsHelp);
  const tools::ProgramText program{"torvane-keys", TORVANE_VERSION, help};
  tools::MachineArguments machine;
  if (const auto status = tools::takeArguments(argc, argv, program, machine)) return *status;
  if (argc > 1) return tools::unknownArgument(program.name, argv[1]);
  return console::runProgram([] { tools::runKeyViewer(); }, {.mousePointer = machine.mousePointer});
}
