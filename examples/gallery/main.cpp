// torvane-gallery: every group of toolkit operations on a screen of its own.
#include <cstdio>
#include <cstring>

#include "gallery.hpp"
#include "torvane/console/program.hpp"
#include "torvane/platform/text/utf8.hpp"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "usage: torvane-gallery\n"
        "\n"
        "A menu of screens, each showing one group of toolkit operations live: boxes,\n"
        "scrolling, frames, banner, the character table, the desktops (25 and 43 lines),\n"
        "the mouse, shift flags and Alt keys, print screen, and the dialogs. Choose with\n"
        "the arrows and Enter, the entry's key or a click; Escape goes back and quits.\n"
        "Needs a terminal of at least 80x25 (80x43 for the 43-line desktops).\n",
        stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "torvane-gallery: unknown argument '%s' (try --help)\n",
                 torvane::platform::escapedForTerminal(argv[1]).c_str());
    return 2;
  }
  return torvane::console::runProgram(
      [] { torvane::gallery::runGallery(torvane::gallery::allScreens()); });
}
