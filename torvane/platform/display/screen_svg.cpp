#include "torvane/platform/display/screen_svg.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <utility>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {
constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr int kBaseline = 13;  // from the cell's top: box lines meet the cells above and below

constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// How a character is drawn: as text, or as a shape of its own.
enum class Shape { Blank, Glyph, Full, Lower, Upper, Left, Right, Light, Medium, Dark };

Shape shapeOf(std::uint8_t c) {
  // clang-format off
  switch (c) {
    case 0x00: case 0x20: case 0xFF: return Shape::Blank;
    case 0xDB: return Shape::Full;
    case 0xDC: return Shape::Lower;
    case 0xDF: return Shape::Upper;
    case 0xDD: return Shape::Left;
    case 0xDE: return Shape::Right;
    case 0xB0: return Shape::Light;
    case 0xB1: return Shape::Medium;
    case 0xB2: return Shape::Dark;
    default: return Shape::Glyph;
  }
  // clang-format on
}

struct Cell {
  std::uint8_t ch;
  int fg, bg;
  bool blink;
};

Cell cellAt(std::span<const std::uint8_t> cells, const Video& video, int row0, int col0) {
  const std::size_t at = static_cast<std::size_t>(row0 * Video::kRowBytes + col0 * 2);
  const std::uint8_t a = cells[at + 1];
  Cell c{cells[at], a & 0x0F, (a >> 4) & 0x0F, false};
  if (video.blinkEnabled) {
    c.blink = (a & 0x80) != 0;
    c.bg &= 0x07;
  }
  return c;
}

// printf into a string, for short texts (an element's numbers).
std::string formatted(const char* pattern, auto... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      appendUtf8(out, c);
  }
}

std::string rect(int x, int y, int w, int h, const std::string& fill) {
  return formatted("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", x, y, w, h,
                   fill.c_str());
}

// The pattern id of a shade in colour fg; its pixels lie on a 2 x 2 grid.
std::string shadeId(Shape s, int fg) {
  return formatted("shade%d-%d", s == Shape::Light ? 1 : s == Shape::Medium ? 2 : 3, fg);
}

std::string shadePattern(Shape s, int fg) {
  const char* colour = kPalette[static_cast<std::size_t>(fg)];
  std::string out = "<pattern id=\"" + shadeId(s, fg) +
                    "\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">";
  const int pixels[3][4][2] = {{{0, 0}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}};
  const int n = s == Shape::Light ? 1 : s == Shape::Medium ? 2 : 3;
  const int which = n - 1;
  for (int i = 0; i < n; ++i) {
    out += rect(pixels[which][i][0], pixels[which][i][1], 1, 1, colour);
  }
  return out + "</pattern>";
}
}  // namespace

std::string screenSvg(std::span<const std::uint8_t> cells, const Video& video) {
  const int rows = std::min(video.rows, static_cast<int>(cells.size() / Video::kRowBytes));
  const int width = Video::kColumns * kCellWidth, height = video.rows * kCellHeight;

  std::string body, defs;
  std::set<std::pair<Shape, int>> shades;
  bool blinks = false;
  for (int r = 0; r < rows; ++r) {
    const int y = r * kCellHeight;
    // Backgrounds, one rectangle per run of a colour (black is the image's own).
    for (int c = 0; c < Video::kColumns;) {
      const int bg = cellAt(cells, video, r, c).bg;
      int end = c + 1;
      while (end < Video::kColumns && cellAt(cells, video, r, end).bg == bg) ++end;
      if (bg != 0) {
        body += rect(c * kCellWidth, y, (end - c) * kCellWidth, kCellHeight,
                     kPalette[static_cast<std::size_t>(bg)]);
      }
      c = end;
    }
    // Characters: runs of one shape, colour and blinking.
    for (int c = 0; c < Video::kColumns;) {
      const Cell first = cellAt(cells, video, r, c);
      const Shape shape = shapeOf(first.ch);
      int end = c + 1;
      auto sameRun = [&](const Cell& k) {
        return shapeOf(k.ch) == shape && k.fg == first.fg && k.blink == first.blink;
      };
      while (end < Video::kColumns && sameRun(cellAt(cells, video, r, end))) ++end;
      const int x = c * kCellWidth, w = (end - c) * kCellWidth;
      const std::string colour = kPalette[static_cast<std::size_t>(first.fg)];
      std::string drawn;
      switch (shape) {
        case Shape::Blank:
          break;
        case Shape::Full:
          drawn = rect(x, y, w, kCellHeight, colour);
          break;
        case Shape::Lower:
          drawn = rect(x, y + kCellHeight / 2, w, kCellHeight / 2, colour);
          break;
        case Shape::Upper:
          drawn = rect(x, y, w, kCellHeight / 2, colour);
          break;
        case Shape::Left:
        case Shape::Right:
          for (int k = c; k < end; ++k) {
            const int half = kCellWidth / 2 + (shape == Shape::Left ? 1 : 0);
            const int left = k * kCellWidth + (shape == Shape::Left ? 0 : kCellWidth - half);
            drawn += rect(left, y, half, kCellHeight, colour);
          }
          break;
        case Shape::Light:
        case Shape::Medium:
        case Shape::Dark:
          shades.insert({shape, first.fg});
          drawn = rect(x, y, w, kCellHeight, "url(#" + shadeId(shape, first.fg) + ")");
          break;
        case Shape::Glyph: {
          std::string xs, text;
          for (int k = c; k < end; ++k) {
            xs += (k == c ? "" : " ") + std::to_string(k * kCellWidth);
            appendEscaped(text, cp437ToUnicode(cellAt(cells, video, r, k).ch));
          }
          drawn = "<text x=\"" + xs + "\" y=\"" + std::to_string(y + kBaseline) + "\" fill=\"" +
                  colour + "\">" + text + "</text>";
          break;
        }
      }
      if (!drawn.empty() && first.blink) {
        blinks = true;
        drawn = "<g class=\"blink\">" + drawn + "</g>";
      }
      body += drawn;
      c = end;
    }
  }
  const int cursorRow0 = video.cursorRow0, cursorCol0 = video.cursorCol0;
  if (video.cursorVisible && cursorRow0 >= 0 && cursorRow0 < rows && cursorCol0 >= 0 &&
      cursorCol0 < Video::kColumns && video.cursorStart <= video.cursorEnd) {
    // Scan lines count in eights of the cell unless the shape reaches past line 7.
    const int lines = video.cursorEnd <= 7 ? 8 : 16;
    const int top = std::min(kCellHeight, video.cursorStart * kCellHeight / lines);
    const int bottom = std::min(kCellHeight, (video.cursorEnd + 1) * kCellHeight / lines);
    const Cell under = cellAt(cells, video, cursorRow0, cursorCol0);
    body += "<g class=\"blink\">" +
            rect(cursorCol0 * kCellWidth, cursorRow0 * kCellHeight + top, kCellWidth, bottom - top,
                 kPalette[static_cast<std::size_t>(under.fg)]) +
            "</g>";
    blinks = true;
  }
  for (const auto& [shape, fg] : shades) defs += shadePattern(shape, fg);

  std::string out = formatted(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\">\n",
      width, height, width, height);
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
      "font-size:15px;white-space:pre}";
  if (blinks) {
    out +=
        ".blink{animation:blink 1.07s step-end infinite}"
        "@keyframes blink{50%{visibility:hidden}}";
  }
  out += "</style>\n";
  if (!defs.empty()) out += "<defs>" + defs + "</defs>\n";
  out += rect(0, 0, width, height, kPalette[0]) + "\n";
  out += body;
  out += "\n</svg>\n";
  return out;
}

std::string screenSvg(const Machine& m) {
  const auto* cells = m.videoCells();
  return screenSvg(std::span<const std::uint8_t>(
                       cells, static_cast<std::size_t>(m.video.rows) * Video::kRowBytes),
                   m.video);
}

}  // namespace torvane::platform
