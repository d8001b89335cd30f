// torvane-file-picker: a host folder mounted as drive D:, its files picked one by one and
// shown with their size and first line.
#include <algorithm>
#include <filesystem>
#include <string>

#include "file_picker.hpp"
#include "torvane/program/command_line.hpp"
#include "torvane/program/program.hpp"

namespace {
constexpr const char* kHelp =
    "usage: torvane-file-picker [FOLDER] [machine options]\n"
    "\n"
    "Mounts FOLDER (the current directory when none is given) as drive D: and lets you\n"
    "pick its files one after another; each is shown with its size and first line.\n"
    "With --drive D:=DIR instead of FOLDER, DIR is the drive. Abbruch (or A) ends it.\n"
    "\n"
    "Machine options:\n";
}  // namespace

int main(int argc, char** argv) {
  using namespace torvane;
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane-file-picker", TORVANE_VERSION, help};
  program::ProgramOptions options;
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  if (argc > 2) return program::unknownArgument(text.name, argv[2]);
  if (argc == 2 && argv[1][0] == '-') return program::unknownArgument(text.name, argv[1]);
  auto& drives = options.machine.folderDrives;
  const bool haveD = std::any_of(drives.begin(), drives.end(),
                                 [](const auto& d) { return d.letter == 'D' || d.letter == 'd'; });
  if (argc == 2 && haveD) return program::fail(text.name, "D: is given twice (try --help)", 2);
  // The machine takes absolute folders (as --drive makes them).
  if (!haveD) drives.push_back({'D', std::filesystem::absolute(argc == 2 ? argv[1] : ".")});
  // A folder that is none ends the program before it starts: "no folder 'DIR' for drive D:".
  return program::runProgram([] { examples::pickFiles("D:\\"); }, options);
}
