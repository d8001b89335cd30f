/*
 * Draws two full-screen pictures through the console, each under a PointerHidden so that the mouse
 * pointer does not disturb the cells being written. The character table then waits for a key,
 * while the desktop returns at once. Both set the colours before printing, since the text takes
 * the current ones.
 */
#include "torvane/toolkit/screen/screen_utilities.hpp"

#include <cstdio>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using platform::Video;

struct DesktopMode {
  int lines;
  int background;     // of the "▒" cells, in colour 15
  int barBackground;  // of the blank bars, in colour 0
};

// Entry for `code`: a blank, the code in three digits, ":", the character, " │".
std::string tableEntry(int code) {
  // Three digits and the terminating null fill the array exactly; codes here stop at 255.
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", code);
  return " " + std::string(digits) + ":" + static_cast<char>(code) + " │"_cp437;
}
}  // namespace

void showCharTable() {
  {
    // The inner block ends before waitForKey, so the pointer is back and the cursor hidden during
    // the wait.
    PointerHidden drawing(/*hideCursor=*/true);
    console::setColor(7, 0);
    console::clearScreen();
    std::int16_t row1 = 1, col1 = 1, row2 = Video::kRows, col2 = Video::kColumns;
    drawFrame(row1, col1, row2, col2, 7, 0);
    printCentered(2, "ASCII-Tabelle ab Zeichen #128"_cp437);
    int column = 8, row = 4;
    for (int code = 128; code <= 255; ++code) {
      // The row advances before the test: code 128 lands on row 5, 143 on row 20, and 144 starts
      // again at row 5, column 16. Entries are eight cells wide, matching the column step.
      if (++row > 20) {
        row = 5;
        column += 8;
      }
      console::locate(row, column);
      console::printText(tableEntry(code));
    }
    printCentered(24, "    Ende: Taste drücken..."_cp437);
  }
  console::waitForKey();
}

void paintDesktop(std::int16_t mode) {
  static constexpr DesktopMode kModes[] = {{Video::kRows, 1, 7},
                                           {Video::kRows, 0, 15},
                                           {Video::kTallRows, 1, 7},
                                           {Video::kTallRows, 0, 15}};
  if (mode >= 1 && mode <= 4) {
    const DesktopMode& d = kModes[mode - 1];
    PointerHidden drawing;
    // The size is set first, because the fill and the lower bar rely on d.lines rows being there.
    console::setScreenSize(Video::kColumns, d.lines);
    const std::string blanks(Video::kColumns, ' ');
    console::setColor(15, d.background);
    console::locate(1, 1);
    // Ends in the last cell of the screen without a line end, so nothing scrolls.
    console::printText(
        std::string(static_cast<std::size_t>(Video::kColumns * d.lines), "▒"_cp437[0]));
    // The bars are printed over the filled first and last rows, so they must follow the fill.
    console::setColor(0, d.barBackground);
    console::locate(1, 1);
    console::printText(blanks);
    console::locate(d.lines, 1);
    console::printText(blanks);
  }
  // PointerHidden was made without hideCursor above, so the cursor is hidden here, outside the
  // mode test.
  console::setCursorVisible(false);
}

}  // namespace torvane::toolkit
