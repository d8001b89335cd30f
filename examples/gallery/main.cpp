// torvane-gallery: every group of toolkit operations on a screen of its own.
#include <string>
#include <string_view>

#include "gallery.hpp"
#include "torvane/program/command_line.hpp"
#include "torvane/program/program.hpp"

namespace {
constexpr const char* kHelp =
    "usage: torvane-gallery [--export DIR | --help | --version] [machine options]\n"
    "\n"
    "A menu of screens, each showing one group of toolkit operations live: boxes,\n"
    "scrolling, frames, banner, the character table, the desktops (25 and 43 lines),\n"
    "the mouse, shift flags and Alt keys, print screen, the dialogs, the file\n"
    "utilities, the floppy drives (--floppy-a IMAGE), the disk check and the format\n"
    "dialog. Choose with the arrows and Enter, the entry's key or a click; Escape\n"
    "goes back and quits.\n"
    "Needs a terminal of at least 80x25 (80x43 for the 43-line desktops; on a\n"
    "smaller one Escape leads back to the menu).\n"
    "\n"
    "  --export DIR  write the menu and every screen as an SVG image into DIR, without\n"
    "                a terminal (the file screens on an example drive D: of its own)\n"
    "\n"
    "Machine options:\n";
}  // namespace

int main(int argc, char** argv) {
  using namespace torvane;
  // kHelp ends with the heading "Machine options:", so the list has to follow it directly.
  const std::string help = std::string(kHelp) + std::string(program::kMachineOptionsHelp);
  const program::ProgramText text{"torvane-gallery", TORVANE_VERSION, help};
  program::ProgramOptions options;
  // A status here ends the program with that exit code, before the gallery's own option is looked
  // at.
  if (const auto status = program::takeArguments(argc, argv, text, options)) return *status;
  if (argc > 1) {
    const std::string_view option = argv[1];
    std::string directory;
    // "--export DIR" moves this to 3, since the directory is an argument of its own;
    // "--export=DIR" leaves it at 2. Whatever stands at this index is surplus and refused.
    int next = 2;  // the first argument after the option
    if (option == "--export") {
      if (argc < 3) return program::fail(text.name, "--export needs a directory (try --help)", 2);
      directory = argv[2];
      next = 3;
    } else if (option.starts_with("--export=")) {
      // Skips the 9 characters of "--export=", so "--export=out" gives "out". A bare "--export="
      // gives an empty name, which the check further down reports.
      directory = std::string(option.substr(9));
    } else {
      return program::unknownArgument(text.name, option);
    }
    if (argc > next) return program::unknownArgument(text.name, argv[next]);
    if (directory.empty()) return program::fail(text.name, "--export needs a directory", 2);
    std::string whyNot;
    // The export path returns without reaching runProgram, which is why it needs no terminal.
    if (!gallery::exportScreens(gallery::allScreens(), directory, whyNot)) {
      return program::fail(text.name, whyNot);
    }
    return 0;
  }
  // The screens are built inside the lambda, so only once runProgram calls it.
  return program::runProgram([] { gallery::runGallery(gallery::allScreens()); },
                             options);
}
