// torvane-floppy-tool: a floppy image in drive A:, its format read, the disk checked and
// its files listed.
#include <string>

#include "floppy_tool.hpp"
#include "torvane/program/command_line.hpp"
#include "torvane/program/program.hpp"

namespace {
constexpr const char* kHelp =
    "usage: torvane-floppy-tool IMAGE [machine options]\n"
    "       torvane-floppy-tool --floppy-a IMAGE [machine options]\n"
    "\n"
    "Puts the floppy image file IMAGE (360 KB, 720 KB, 1.2 MB or 1.44 MB) into drive A:,\n"
    "reads its format, makes sure the disk can be written (an empty file is an\n"
    "unformatted disk: the format dialog makes it one) and lists its files.\n"
    "\n"
    "Machine options:\n";
}  // namespace

int main(int argc, char** argv) {
  using namespace torvane;
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane-floppy-tool", TORVANE_VERSION, help};
  program::ProgramOptions options;
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  if (argc > 2) return program::unknownArgument(text.name, argv[2]);
  if (argc == 2 && argv[1][0] == '-') return program::unknownArgument(text.name, argv[1]);
  if (argc == 2 && options.machine.floppyA) {
    return program::fail(text.name, "A: is given twice (try --help)", 2);
  }
  if (argc == 2) options.machine.floppyA = platform::MachineOptions::FloppyImage{argv[1]};
  if (!options.machine.floppyA) return program::fail(text.name, "no image (try --help)", 2);
  // An image that cannot be used ends the program before it starts: "no image file ...".
  return program::runProgram([] { examples::checkFloppy("A"); }, options);
}
