#include "torvane/toolkit/screen/frames.hpp"

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {

namespace {
using namespace platform::literals;
using platform::Video;

struct LineSet {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// The six characters in the order of LineSet's members.
LineSet lineSet(const std::string& s) { return LineSet{s[0], s[1], s[2], s[3], s[4], s[5]}; }

const LineSet& singleLine() {
  static const LineSet set = lineSet("┌┐└┘─│"_cp437);
  return set;
}

const LineSet& doubleLine() {
  static const LineSet set = lineSet("╔╗╚╝═║"_cp437);
  return set;
}

// `count` copies of c; none for a count below 1.
std::string repeated(int count, char c) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

// Writes `text` at (row, column) without a line end: text that ends in the last cell of
// the last row leaves the screen where it is.
void writeAt(int row, int column, const std::string& text) {
  console::locate(row, column);
  console::printText(text);
}

// One row of a frame: the two ends with `count` copies of the middle between them.
std::string frameRow(char first, char middle, char last, int count) {
  return first + repeated(count, middle) + last;
}

bool rowsOnScreen(int first, int last) {
  return first >= 1 && first <= last && last <= console::screenLines();
}

}  // namespace

void drawWindowFrame(std::int16_t foreground, std::int16_t background, std::int16_t top,
                     std::int16_t left, std::int16_t& width, std::int16_t& height,
                     std::int16_t& style) {
  PointerHidden drawing(/*hideCursor=*/true);
  // Keeps the shadow's last column, left + width + 1, at 78 or less.
  if (left + width > 77) width = static_cast<std::int16_t>(77 - left);
  if (style != 1 && style != 2) style = 1;
  const LineSet& line = style == 2 ? doubleLine() : singleLine();
  const int n = height - 2;
  height = static_cast<std::int16_t>(n);
  // The frame and its shadow row must fit on the screen; otherwise nothing is drawn.
  if (width < 2 || n < 1 || left < 1 || !rowsOnScreen(top, top + n + 1)) return;

  const int w = width, shadowCol = left + w;
  console::setColor(foreground, background);
  writeAt(top, left, frameRow(line.topLeft, line.horizontal, line.topRight, w - 2));
  for (int k = 1; k <= n; ++k) {
    const int r = top + k;
    const std::string under{static_cast<char>(console::screenChar(r, shadowCol)),
                            static_cast<char>(console::screenChar(r, shadowCol + 1))};
    console::locate(r, left);
    console::setColor(foreground, background);
    console::printText(frameRow(line.vertical, ' ', line.vertical, w - 2));
    console::setColor(7, 0);
    writeAt(r, shadowCol, under);
  }
  // The bottom line goes over the last side row drawn above.
  console::locate(top + n, left);
  console::setColor(foreground, background);
  console::printText(frameRow(line.bottomLeft, line.horizontal, line.bottomRight, w - 2));
  // The shadow row under the frame, shifted two columns right: same characters, grey on
  // black.
  console::setColor(7, 0);
  const int shadowRow = top + n + 1;
  std::string under;
  for (int c = left + 2; c <= shadowCol + 1; ++c) {
    under.push_back(static_cast<char>(console::screenChar(shadowRow, c)));
  }
  writeAt(shadowRow, left + 2, under);
  console::setColor(foreground, background);
}

void drawFrame(std::int16_t& row1, std::int16_t& col1, std::int16_t& row2, std::int16_t& col2,
               std::int16_t foreground, std::int16_t background) {
  PointerHidden drawing(/*hideCursor=*/true);
  console::setColor(foreground, background);
  if (row1 > row2) row1 = static_cast<std::int16_t>(row2 - 2);
  if (row1 < 1) {
    row1 = 1;
    row2 = 4;
  }
  if (col1 > col2) col1 = static_cast<std::int16_t>(col2 - 20);
  if (col1 < 1) {
    col1 = 1;
    col2 = 21;
  }
  if (col2 < col1 + 1 || col2 > Video::kColumns || !rowsOnScreen(row1, row2)) return;

  const LineSet& line = singleLine();
  const int inner = col2 - col1 - 1;
  writeAt(row1, col1, frameRow(line.topLeft, line.horizontal, line.topRight, inner));
  for (int r = row1 + 1; r <= row2 - 1; ++r) {
    writeAt(r, col1, frameRow(line.vertical, ' ', line.vertical, inner));
  }
  writeAt(row2, col1, frameRow(line.bottomLeft, line.horizontal, line.bottomRight, inner));
}

void showBanner(std::int16_t foreground, const std::string& text) {
  PointerHidden drawing(/*hideCursor=*/true);
  const int length = static_cast<int>(text.size());
  const int c = (Video::kColumns - length) / 2;
  if (c < 1) return;  // a text wider than 78: nothing drawn

  const LineSet& line = doubleLine();
  console::locate(11, c);
  console::setColor(foreground, console::currentBackground());
  console::printText(frameRow(line.topLeft, line.horizontal, line.topRight, length));
  writeAt(12, c, frameRow(line.vertical, ' ', line.vertical, length));
  writeAt(13, c, frameRow(line.bottomLeft, line.horizontal, line.bottomRight, length));
  // The text ends with a line end, so the cursor waits at row 13, column 1: a caller that
  // prints on from there (the format dialog's empty lines) scrolls the banner up with them.
  console::locate(12, c + 1);
  console::printText(text, true);
}

void printCentered(std::int16_t row, const std::string& text) {
  PointerHidden drawing(/*hideCursor=*/true);
  // A text wider than the screen, or a row off it: nothing is written (81 characters
  // would start in column 1 too, and wrap onto the next row, or scroll from row 25).
  if (text.size() > Video::kColumns || !rowsOnScreen(row, row)) return;
  int c = (Video::kColumns - static_cast<int>(text.size())) / 2;
  if (c == 0) c = 1;
  writeAt(row, c, text);
}

void drawScreenFrame() {
  PointerHidden drawing(/*hideCursor=*/true);
  const LineSet& line = doubleLine();
  const int inner = Video::kColumns - 2;
  const std::string divider = frameRow("╠"_cp437[0], line.horizontal, "╣"_cp437[0], inner);
  const std::string side = frameRow(line.vertical, ' ', line.vertical, inner);
  writeAt(1, 1, frameRow(line.topLeft, line.horizontal, line.topRight, inner));
  writeAt(2, 1, side);
  writeAt(3, 1, divider);
  for (int r = 4; r <= 20; ++r) writeAt(r, 1, side);
  writeAt(21, 1, divider);
  writeAt(22, 1, side);
  writeAt(23, 1, frameRow(line.bottomLeft, line.horizontal, line.bottomRight, inner));
}

}  // namespace torvane::toolkit
