#pragma once
// The byte limit of a frame: what a plain encoding needs for the screen a frame leaves,
// read from a terminal model. The screen is cleared in its commonest background colour
// (one SGR and ESC [ 2 J); then, per row, per stretch of cells that differ from a cleared
// cell: one cursor move, one SGR per change of colours, each glyph at its UTF-8 length,
// and each run of equal blanks as erase characters plus cursor-forward where that is
// shorter than the blanks. Two stretches of a row are one where the cleared cells between
// them cost less sent as blanks than the second cursor move.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "tests/platform/ansi/terminal_model.hpp"

namespace torvane::bench {

// The bytes of the shortest SGR from pen `from` to the colours of `to`: the changed
// attributes alone, or a reset followed by every attribute that is not the default.
inline std::size_t sgrBytes(const testing::ModelCell& from, const testing::ModelCell& to) {
  auto fgCode = [](int c) { return c < 0 ? 39 : c < 8 ? 30 + c : 90 + c - 8; };
  auto bgCode = [](int c) { return c < 0 ? 49 : c < 8 ? 40 + c : 100 + c - 8; };
  std::string delta, reset = "0";
  auto add = [](std::string& s, int code) {
    if (!s.empty()) s += ';';
    s += std::to_string(code);
  };
  if (from.fg != to.fg) add(delta, fgCode(to.fg));
  if (from.bg != to.bg) add(delta, bgCode(to.bg));
  if (from.bold != to.bold) add(delta, to.bold ? 1 : 22);
  if (from.blink != to.blink) add(delta, to.blink ? 5 : 25);
  if (delta.empty()) return 0;
  if (to.fg >= 0) add(reset, fgCode(to.fg));
  if (to.bg >= 0) add(reset, bgCode(to.bg));
  if (to.bold) add(reset, 1);
  if (to.blink) add(reset, 5);
  return 3 + std::min(delta.size(), reset.size());
}

inline std::size_t numberBytes(int n) { return std::to_string(n).size(); }

inline std::size_t utf8Bytes(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The limit for the first `rows` rows and `cols` columns of the model's screen.
inline std::size_t frameLimit(const testing::TerminalModel& m, int rows, int cols = 80) {
  std::array<int, 16> backgrounds{};
  int defaults = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int bg = m.at(r, c).bg;
      if (bg < 0) {
        ++defaults;
      } else {
        ++backgrounds[static_cast<std::size_t>(bg)];
      }
    }
  }
  const auto most = std::max_element(backgrounds.begin(), backgrounds.end());
  testing::ModelCell pen;
  if (*most > defaults) pen.bg = static_cast<int>(most - backgrounds.begin());
  const int clearBg = pen.bg;
  std::size_t bytes = sgrBytes(testing::ModelCell{}, pen) + 4;  // ESC [ 2 J
  auto blank = [](const testing::ModelCell& c) { return c.ch == U' '; };
  auto cleared = [&](const testing::ModelCell& c) { return blank(c) && c.bg == clearBg; };
  for (int r = 0; r < rows; ++r) {
    int lastEnd = -1;  // where the row's last stretch ended
    for (int c = 0; c < cols;) {
      if (cleared(m.at(r, c))) {
        ++c;
        continue;
      }
      int end = c;
      while (end < cols && !cleared(m.at(r, end))) ++end;
      // The cursor move: ESC [ row ; col H, the column left out for the first one.
      const std::size_t move =
          3 + ((r > 0 || c > 0) ? numberBytes(r + 1) : 0) + (c > 0 ? 1 + numberBytes(c + 1) : 0);
      if (lastEnd >= 0) {
        testing::ModelCell clearPen = pen;
        clearPen.bg = clearBg;
        const std::size_t bridge = sgrBytes(pen, clearPen) + static_cast<std::size_t>(c - lastEnd);
        if (bridge < move) {
          bytes += bridge;
          pen = clearPen;
        } else {
          bytes += move;
        }
      } else {
        bytes += move;
      }
      lastEnd = end;
      for (int i = c; i < end;) {
        const testing::ModelCell& cell = m.at(r, i);
        if (blank(cell)) {
          int n = 1;
          while (i + n < end && blank(m.at(r, i + n)) && m.at(r, i + n).bg == cell.bg) ++n;
          testing::ModelCell next = pen;
          next.bg = cell.bg;
          bytes += sgrBytes(pen, next);
          pen = next;
          const std::size_t count = n == 1 ? 0 : numberBytes(n);
          const std::size_t erase = 3 + count + (i + n < end ? 3 + count : 0);
          bytes += std::min(static_cast<std::size_t>(n), erase);
          i += n;
          continue;
        }
        testing::ModelCell colours = cell;
        colours.ch = U' ';
        bytes += sgrBytes(pen, colours);
        pen = colours;
        bytes += utf8Bytes(cell.ch);
        ++i;
      }
      c = end;
    }
  }
  return bytes;
}

}  // namespace torvane::bench
