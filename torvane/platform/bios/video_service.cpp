#include <algorithm>
#include <span>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/bios/bios_services_internal.hpp"

namespace torvane::platform {

namespace {
constexpr int kLastColumn0 = Video::kLastColumn0;

// The cells of row row0 (from 0) of the text page.
std::span<std::uint8_t> pageRow(Machine& m, int row0) {
  return m.pageCells().subspan(static_cast<std::size_t>(row0) * Video::kRowBytes,
                               Video::kRowBytes);
}

void fillRow(Machine& m, int row0, int col0a, int col0b, std::uint8_t attribute) {
  const auto cells = pageRow(m, row0);
  for (int c = col0a; c <= col0b; ++c) {
    cells[static_cast<std::size_t>(2 * c)] = 0x20;
    cells[static_cast<std::size_t>(2 * c + 1)] = attribute;
  }
}

void setMode(Machine& m, Registers& r) {
  const std::uint8_t mode = r.al() & 0x7F;
  m.video.mode = mode == 7 ? 7 : 3;
  m.video.rows = Video::kRows;
  m.video.cursorRow0 = m.video.cursorCol0 = 0;
  if ((r.al() & 0x80) == 0) {
    for (int row = 0; row < Video::kMaxRows; ++row) fillRow(m, row, 0, kLastColumn0, 0x07);
  }
  m.mouse.setScreenRows(Video::kRows);
  m.screenGeometryChanged();
}

void setCursorShape(Machine& m, Registers& r) {
  m.video.cursorVisible = (r.ch() & 0x20) == 0;
  m.video.cursorStart = r.ch() & 0x1F;
  m.video.cursorEnd = r.cl() & 0x1F;
}

void setCursorPosition(Machine& m, Registers& r) {
  m.video.cursorRow0 = r.dh();
  m.video.cursorCol0 = r.dl();
}

void getCursor(Machine& m, Registers& r) {
  r.setDh(static_cast<std::uint8_t>(m.video.cursorRow0));
  r.setDl(static_cast<std::uint8_t>(m.video.cursorCol0));
  r.setCh(static_cast<std::uint8_t>(m.video.cursorStart | (m.video.cursorVisible ? 0 : 0x20)));
  r.setCl(m.video.cursorEnd);
}

// Scrolls rows CH..DH, columns CL..DL up (AH = 06h) or down (07h) by AL lines, filling the
// new lines with blanks of attribute BH; AL = 0 (or more lines than the window has) blanks
// the whole window.
void scrollWindow(Machine& m, Registers& r, bool up) {
  // A window reaching past the screen is cut at its edge; one wholly off it does nothing.
  const int lastRow = m.video.rows - 1;
  if (r.ch() > lastRow || r.cl() > kLastColumn0) return;
  const int top = r.ch(), bottom = std::min<int>(r.dh(), lastRow);
  const int left = r.cl(), right = std::min<int>(r.dl(), kLastColumn0);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = r.al();
  if (lines == 0 || lines > height) lines = height;
  const auto from = static_cast<std::size_t>(left * 2);
  const auto widthBytes = static_cast<std::size_t>((right - left + 1) * 2);
  // Copies the window's part of row `source` onto row `target`.
  const auto copyRow = [&](int source, int target) {
    const auto in = pageRow(m, source).subspan(from, widthBytes);
    std::copy(in.begin(), in.end(), pageRow(m, target).subspan(from, widthBytes).begin());
  };
  if (up) {
    for (int row = top; row + lines <= bottom; ++row) copyRow(row + lines, row);
    for (int row = bottom - lines + 1; row <= bottom; ++row) fillRow(m, row, left, right, r.bh());
  } else {
    for (int row = bottom; row - lines >= top; --row) copyRow(row - lines, row);
    for (int row = top; row < top + lines; ++row) fillRow(m, row, left, right, r.bh());
  }
}

void modeQuery(Machine& m, Registers& r) {
  r.setAl(m.video.mode);
  r.setAh(Video::kColumns);
  r.setBh(0);
}

void paletteFunctions(Machine& m, Registers& r) {
  if (r.al() == 0x03) m.video.blinkEnabled = r.bl() != 0;  // blink or bright background
}

// Character generator: the 8x8 font gives 43 lines, the others 25.
void fontFunctions(Machine& m, Registers& r) {
  int rows = 0;
  switch (r.al()) {
    case 0x12: case 0x02: rows = Video::kTallRows; break;
    case 0x11: case 0x14: case 0x01: case 0x04: rows = Video::kRows; break;
    default: return;
  }
  m.video.rows = rows;
  m.video.cursorRow0 = std::min(m.video.cursorRow0, rows - 1);
  m.mouse.setScreenRows(rows);
  m.screenGeometryChanged();
}
}  // namespace

// Video service, interrupt 10h: function number in AH.
void videoService(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x00: return setMode(m, r);               // set video mode
    case 0x01: return setCursorShape(m, r);        // cursor shape
    case 0x02: return setCursorPosition(m, r);     // cursor position
    case 0x03: return getCursor(m, r);             // read cursor
    case 0x06: return scrollWindow(m, r, true);    // scroll up
    case 0x07: return scrollWindow(m, r, false);   // scroll down
    case 0x0F: return modeQuery(m, r);             // current mode
    case 0x10: return paletteFunctions(m, r);      // palette, blink
    case 0x11: return fontFunctions(m, r);         // character generator
    default: return;                               // unknown: no change
  }
}

}  // namespace torvane::platform
