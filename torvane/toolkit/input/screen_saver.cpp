#include "torvane/toolkit/input/screen_saver.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/screen/mouse.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using platform::Video;

// floor(n * r) + 1 for the next number r in [0, 1) of the seeded source.
int draw(int n) { return static_cast<int>(std::floor(n * console::randomNumber())) + 1; }

// Waits one second on the clock (or until it passes midnight), idly; a key that arrives
// ends the wait at once and stays for the next readKey.
void waitOneSecond() {
  const double start = console::timerSeconds();
  while (!console::keyWaiting()) {
    const double now = console::timerSeconds();
    if (now < start || now - start >= 1.0) return;
    console::idleWait(1.0 - (now - start));
  }
}

// One box: a random place and colours, the rest of the screen blank.
void showBox() {
  console::randomize(console::timerSeconds());
  int foreground = draw(15);
  const int background = draw(7);
  if (background == foreground) ++foreground;
  const int top = draw(15);
  const int left = draw(50);

  console::setColor(7, 0);
  console::clearScreen();
  console::locate(top, left);
  console::setColor(foreground, background);
  console::printText("┌──────────────────┐"_cp437, true);
  console::locate(top + 1, left);
  console::printText("│ Taste drücken... │"_cp437, true);
  console::locate(top + 2, left);
  console::printText("└──────────────────┘"_cp437, true);
}
}  // namespace

void runScreenSaver() {
  PointerHidden saving;  // back on show once the screen is restored
  std::string screen;
  saveRectangle(1, 1, Video::kRows, Video::kColumns, screen);
  // Rows past 25 (a 43-line screen) are kept as well, so that every cell comes back.
  const int lines = console::screenLines();
  std::string below;
  if (lines > Video::kRows) {
    below.assign(static_cast<std::size_t>(Video::kRowBytes * (lines - Video::kRows) + 4), ' ');
    copyRectangleOut(Video::kRows + 1, 1, static_cast<std::int16_t>(lines), Video::kColumns, below);
  }
  console::setCursorVisible(false);

  // The keyboard is looked at before each box is drawn; the key that ends it is dropped.
  while (console::readKey().empty()) {
    showBox();
    waitOneSecond();
  }

  // Clicks made while the box was showing only woke nobody: they are no events for the
  // caller, so the driver's memo of them is read away here (a button still held stays).
  std::int16_t column = 0, row = 0, buttons = 0;
  mouseStatus(column, row, buttons);

  console::setColor(7, 0);
  console::clearScreen();
  restoreRectangle(1, 1, screen);
  if (!below.empty()) copyRectangleIn(Video::kRows + 1, 1, below);
}

}  // namespace torvane::toolkit
