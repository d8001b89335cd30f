// torvane-gallery: every group of toolkit operations on a screen of its own.
#include <cstdio>
#include <cstring>

#include "gallery.hpp"
#include "torvane/console/program.hpp"
#include "torvane/platform/terminal/terminal.hpp"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "usage: torvane-gallery [--help | --no-pointer]\n"
        "\n"
        "A menu of screens, each showing one group of toolkit operations live: boxes,\n"
        "scrolling, frames, banner, the character table, the desktops (25 and 43 lines),\n"
        "the mouse, shift flags and Alt keys, print screen, and the dialogs. Choose with\n"
        "the arrows and Enter, the entry's key or a click; Escape goes back and quits.\n"
        "Needs a terminal of at least 80x25 (80x43 for the 43-line desktops).\n"
        "--no-pointer leaves the terminal's own mouse pointer alone.\n",
        stdout);
    return 0;
  }
  torvane::platform::TerminalOptions options;
  if (argc == 2 && std::strcmp(argv[1], "--no-pointer") == 0) {
    options.pointer = false;
  } else if (argc > 1) {
    std::fprintf(stderr, "torvane-gallery: unknown argument '%s' (try --help)\n", argv[1]);
    return 2;
  }
  return torvane::console::runProgram(
      [] { torvane::gallery::runGallery(torvane::gallery::allScreens()); }, options);
}
