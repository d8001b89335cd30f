// torvane-bench-screens: a console program for the program benchmark, with the screens that
// neither torvane nor the gallery shows alone. It starts on a desktop with a window; then
// each key draws one screen: c the screen after clearScreen, f a screen of text lines, n
// one line more at the bottom (the console scrolls the whole screen), b one line more at
// the bottom of rows 3..22 (the video service scrolls that band); q ends.
#include <cstdio>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/program/program.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/machine/registers.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace {

using namespace torvane;

std::string line(int n) {
  char text[96];
  std::snprintf(text, sizeof text, " %3d  The quick brown fox jumps over the lazy dog; %d sphinxes",
                n, n * 7 % 100);
  return text;
}

void desktop() {
  toolkit::paintDesktop(1);
  std::int16_t width = 50, height = 10, style = 1;
  toolkit::drawWindowFrame(15, 1, 6, 15, width, height, style);
  console::setColor(14, 1);
  console::locate(9, 18);
  console::printText("A window on the desktop");
}

}  // namespace

int main() {
  return program::runProgram([] {
    desktop();
    int lines = 0;
    for (;;) {
      const std::string key = console::readKey();
      if (key.empty()) {
        console::idleWait();
        continue;
      }
      console::setColor(7, 0);
      switch (key[0]) {
        case 'c':
          console::clearScreen();
          break;
        case 'f':
          console::clearScreen();
          for (lines = 1; lines <= 24; ++lines) console::printText(line(lines), true);
          break;
        case 'n':
          console::locate(25, 1);
          console::printText(line(++lines), true);
          break;
        case 'b': {
          platform::Registers r;
          r.ax = 0x0601;  // scroll up one line
          r.setBh(0x07);
          r.cx = 2 << 8;        // from row 3, column 1
          r.dx = 21 << 8 | 79;  // to row 22, column 80
          platform::pc().interrupt(0x10, r);
          console::locate(22, 1);
          console::printText(line(++lines));
          break;
        }
        case 'q':
          return;
        default:
          break;
      }
    }
  });
}
