/*
 * Draws bordered boxes through console text output and scrolls screen rectangles through a video
 * interrupt. Both operations test their bounds before hiding the mouse pointer or writing, so a
 * refused call leaves screen and colours alone. The pointer guard then lives until the call
 * returns, covering every write.
 */
#include "torvane/toolkit/screen/boxes.hpp"

#include <algorithm>
#include <utility>

#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using platform::Video;

// A negative count must be caught before the cast, which would turn it into a huge size.
std::string repeated(int count, char c) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}
}  // namespace

void drawBox(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
             std::int16_t foreground, std::int16_t background, const std::string& border,
             Flag fill) {
  const std::string b = border.size() < 9 ? "┌─┐│ │└─┘"_cp437 : border.substr(0, 9);
  if (!(col2 >= col1 + 2 && row2 >= row1 + 2 && col1 >= 1 && row1 >= 2 &&
        col2 <= Video::kColumns && row2 <= Video::kRows)) {
    return;
  }
  PointerHidden drawing;
  // Columns strictly between the sides: 10 to 20 leaves 9, and the bounds test guarantees at least
  // 1.
  const int inner = col2 - col1 - 1;
  console::locate(row1, col1);
  console::setColor(foreground, background);
  console::printText(b[0] + repeated(inner, b[1]) + b[2]);
  console::locate(row2, col1);
  // Ends in row 25, column 80 at most, which does not scroll without a line end.
  console::printText(b[6] + repeated(inner, b[7]) + b[8]);
  for (int r = row1 + 1; r <= row2 - 1; ++r) {
    console::locate(r, col1);
    console::printText(std::string(1, b[3]));
    if (fill != 0) {
      console::printText(repeated(inner, b[4]));
    } else {
      // Jumps over the inside, so its cells keep their characters and colours.
      console::locate(r, col2);
    }
    console::printText(std::string(1, b[5]));
  }
  console::locate(row1 + 1, col1 + 1);
}

void scrollRectangle(std::int16_t& row1, std::int16_t& col1, std::int16_t& row2, std::int16_t& col2,
                     std::int16_t lines, std::int16_t colour) {
  // Sorting comes first because the bounds test checks only the low corner against the minimum and
  // the high corner against the maximum.
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (!(row1 >= 2 && row2 <= Video::kRows && col1 >= 1 && col2 <= Video::kColumns)) return;

  // The count must fit in AL: 0x0600 + 256 would become 0x0700, scrolling down instead of up.
  const int n = std::clamp<int>(lines, -255, 255);
  platform::Registers r;
  if (n < 0) {
    r.ax = static_cast<std::uint16_t>(0x0700 - n);            // AH 07h down, AL -lines
    r.bx = static_cast<std::uint16_t>((colour & 0xFF) << 8);  // BH: the attribute
  } else {
    r.ax = static_cast<std::uint16_t>(0x0600 + n);          // AH 06h up, AL lines
    r.bx = static_cast<std::uint16_t>((colour & 7) << 12);  // BH: background only
  }
  // The service counts from 0, so row 2, column 1 becomes CH 1, CL 0.
  r.cx = static_cast<std::uint16_t>(((row1 - 1) << 8) | (col1 - 1));  // CH top, CL left
  r.dx = static_cast<std::uint16_t>(((row2 - 1) << 8) | (col2 - 1));  // DH bottom, DL right
  PointerHidden drawing;
  platform::pc().interrupt(0x10, r);
}

}  // namespace torvane::toolkit
