// torvane-keys: shows, for every key and click, what a toolkit program reads (see
// key_viewer.hpp). This is how a user finds out what a terminal sends.
#include <string>

#include "torvane/program/command_line.hpp"
#include "tools/keys/key_viewer.hpp"
#include "torvane/program/program.hpp"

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
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane-keys", TORVANE_VERSION, help};
  program::ProgramOptions options;
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  if (argc > 1) return program::unknownArgument(text.name, argv[1]);
  return program::runProgram([] { tools::runKeyViewer(); }, options);
}
