// torvane: sets the missiles, bombs and money of a saved game to their largest values.
#include <cstdio>
#include <cstring>

#include "torvane/console/program.hpp"
#include "torvane/maximizer/main_menu.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace {
constexpr const char* kUsage =
    "usage: torvane [--help | --version]\n"
    "\n"
    "An interactive text-mode program: choose from the menu, type the path of a saved\n"
    "game, and it writes 255 into the game's missile and bomb counts (choice 3) or into\n"
    "its two money bytes (choice 2). Nothing else in the file changes. Work on a copy.\n"
    "Needs a terminal of at least 80x25. Keys: digits and Enter in the menu, Escape in\n"
    "the path field to clear it, 9 to quit; a mouse click confirms a field.\n";
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("torvane %s\n", TORVANE_VERSION);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "torvane: unknown argument '%s' (try --help)\n",
                 torvane::platform::escapedForTerminal(argv[1]).c_str());
    return 2;
  }
  return torvane::console::runProgram([] { torvane::maximizer::runMainMenu(); });
}
