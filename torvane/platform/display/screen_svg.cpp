#include "torvane/platform/display/screen_svg.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {
constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr int kBaseline = 13;  // from the cell's top

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::string colourText(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

// `fg` over `bg` in `quarters` of four: the colour a shade's dither averages to.
std::uint32_t blend(std::uint32_t fg, std::uint32_t bg, int quarters) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto f = static_cast<int>((fg >> shift) & 0xFF),
               b = static_cast<int>((bg >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((f * quarters + b * (4 - quarters) + 2) / 4) << shift;
  }
  return out;
}

struct Rect {
  int x, y, w, h;
};

// The lines of a box-drawing character: per arm 0 none, 1 single, 2 double.
struct Arms {
  int up, down, left, right;
};

std::optional<Arms> armsOf(std::uint8_t c) {
  // clang-format off
  switch (c) {
    case 0xB3: return Arms{1, 1, 0, 0};  case 0xB4: return Arms{1, 1, 1, 0};
    case 0xB5: return Arms{1, 1, 2, 0};  case 0xB6: return Arms{2, 2, 1, 0};
    case 0xB7: return Arms{0, 2, 1, 0};  case 0xB8: return Arms{0, 1, 2, 0};
    case 0xB9: return Arms{2, 2, 2, 0};  case 0xBA: return Arms{2, 2, 0, 0};
    case 0xBB: return Arms{0, 2, 2, 0};  case 0xBC: return Arms{2, 0, 2, 0};
    case 0xBD: return Arms{2, 0, 1, 0};  case 0xBE: return Arms{1, 0, 2, 0};
    case 0xBF: return Arms{0, 1, 1, 0};  case 0xC0: return Arms{1, 0, 0, 1};
    case 0xC1: return Arms{1, 0, 1, 1};  case 0xC2: return Arms{0, 1, 1, 1};
    case 0xC3: return Arms{1, 1, 0, 1};  case 0xC4: return Arms{0, 0, 1, 1};
    case 0xC5: return Arms{1, 1, 1, 1};  case 0xC6: return Arms{1, 1, 0, 2};
    case 0xC7: return Arms{2, 2, 0, 1};  case 0xC8: return Arms{2, 0, 0, 2};
    case 0xC9: return Arms{0, 2, 0, 2};  case 0xCA: return Arms{2, 0, 2, 2};
    case 0xCB: return Arms{0, 2, 2, 2};  case 0xCC: return Arms{2, 2, 0, 2};
    case 0xCD: return Arms{0, 0, 2, 2};  case 0xCE: return Arms{2, 2, 2, 2};
    case 0xCF: return Arms{1, 0, 2, 2};  case 0xD0: return Arms{2, 0, 1, 1};
    case 0xD1: return Arms{0, 1, 2, 2};  case 0xD2: return Arms{0, 2, 1, 1};
    case 0xD3: return Arms{2, 0, 0, 1};  case 0xD4: return Arms{1, 0, 0, 2};
    case 0xD5: return Arms{0, 1, 0, 2};  case 0xD6: return Arms{0, 2, 0, 1};
    case 0xD7: return Arms{2, 2, 1, 1};  case 0xD8: return Arms{1, 1, 2, 2};
    case 0xD9: return Arms{1, 0, 1, 0};  case 0xDA: return Arms{0, 1, 0, 1};
    default: return std::nullopt;
  }
  // clang-format on
}

// Line positions in a cell, as bands [from, to) of pixels: a single line is two pixels
// thick, a double line two such lines with two pixels between them.
constexpr int kV1 = 3, kV2a = 1, kV2b = 5;  // left edges of the vertical lines
constexpr int kH1 = 7, kH2a = 5, kH2b = 9;  // top edges of the horizontal lines
constexpr int kThick = 2;

// The rectangles of a box-drawing character within its cell. Lines that go on into the
// next cell reach the cell's edge, so that they join up without a gap.
void boxRects(const Arms& a, std::vector<Rect>& out) {
  const bool u = a.up != 0, d = a.down != 0, l = a.left != 0, r = a.right != 0;
  const int hs = std::max(a.left, a.right), vs = std::max(a.up, a.down);
  const auto horizontal = [&](int top, int from, int to) {
    if (to > from) out.push_back({from, top, to - from, kThick});
  };
  const auto vertical = [&](int left, int from, int to) {
    if (to > from) out.push_back({left, from, kThick, to - from});
  };
  if (hs == 2 && vs == 2) {
    // Double lines meet as the corners of frames do: a line turns into its neighbour
    // where an arm leaves between them, and runs on where none does.
    if (l) {
      horizontal(kH2a, 0, u ? kV2a + kThick : r ? kCellWidth : kV2b + kThick);
      horizontal(kH2b, 0, d ? kV2a + kThick : r ? kCellWidth : kV2b + kThick);
    }
    if (r) {
      horizontal(kH2a, u ? kV2b : l ? 0 : kV2a, kCellWidth);
      horizontal(kH2b, d ? kV2b : l ? 0 : kV2a, kCellWidth);
    }
    if (u) {
      vertical(kV2a, 0, l ? kH2a + kThick : d ? kCellHeight : kH2b + kThick);
      vertical(kV2b, 0, r ? kH2a + kThick : d ? kCellHeight : kH2b + kThick);
    }
    if (d) {
      vertical(kV2a, l ? kH2b : u ? 0 : kH2a, kCellHeight);
      vertical(kV2b, r ? kH2b : u ? 0 : kH2a, kCellHeight);
    }
  } else if (hs == 2) {
    // Double horizontal lines, a single vertical one: the vertical reaches the far line
    // of a corner and the near line of a T.
    const int from = l ? 0 : kV1, to = r ? kCellWidth : kV1 + kThick;
    if (l || r) {
      horizontal(kH2a, from, to);
      horizontal(kH2b, from, to);
    }
    const bool both = l && r;
    if (u) vertical(kV1, 0, d ? kCellHeight : both ? kH2a + kThick : kH2b + kThick);
    if (d && !u) vertical(kV1, both ? kH2b : kH2a, kCellHeight);
  } else if (vs == 2) {
    // Double vertical lines, a single horizontal one: the mirror image of the case above.
    if (l && r) {
      horizontal(kH1, 0, kCellWidth);
    } else if (l) {
      horizontal(kH1, 0, u && d ? kV2a + kThick : kV2b + kThick);
    } else if (r) {
      horizontal(kH1, u && d ? kV2b : kV2a, kCellWidth);
    }
    const int from = u ? 0 : kH1, to = d ? kCellHeight : kH1 + kThick;
    if (u || d) {
      vertical(kV2a, from, to);
      vertical(kV2b, from, to);
    }
  } else {
    if (l) horizontal(kH1, 0, kV1 + kThick);
    if (r) horizontal(kH1, kV1, kCellWidth);
    if (u) vertical(kV1, 0, kH1 + kThick);
    if (d) vertical(kV1, kH1, kCellHeight);
  }
}

// The rectangles that draw character c in its cell; false when it is drawn as text.
bool shapeRects(std::uint8_t c, std::vector<Rect>& out) {
  switch (c) {
    case 0xDB:  // full block
      out.push_back({0, 0, kCellWidth, kCellHeight});
      return true;
    case 0xDC:  // lower half
      out.push_back({0, kCellHeight / 2, kCellWidth, kCellHeight / 2});
      return true;
    case 0xDF:  // upper half
      out.push_back({0, 0, kCellWidth, kCellHeight / 2});
      return true;
    case 0xDD:  // left half
      out.push_back({0, 0, kCellWidth / 2 + 1, kCellHeight});
      return true;
    case 0xDE:  // right half
      out.push_back({kCellWidth / 2 + 1, 0, kCellWidth / 2, kCellHeight});
      return true;
    default:
      break;
  }
  if (const auto arms = armsOf(c)) {
    boxRects(*arms, out);
    return true;
  }
  return false;
}

// How many quarters of a shade's cell its foreground covers; 0 for other characters.
int shadeQuarters(std::uint8_t c) { return c == 0xB0 ? 1 : c == 0xB1 ? 2 : c == 0xB2 ? 3 : 0; }

bool isBlank(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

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

// Rectangles of one colour, merged where they meet or overlap: runs along a row first,
// then equal runs down the rows. They are drawn as one path, so that where two of them
// meet a renderer sees one shape and draws no seam, whatever the scale.
class Shapes {
 public:
  void add(const Rect& r) { rects_.push_back(r); }

  // The path data: "M x y h w v h h -w z" for each merged rectangle.
  std::string path() const {
    std::vector<Rect> rects = rects_;
    // Along the rows: rectangles of one height on one row that touch become one.
    merge(
        rects, [](const Rect& r) { return std::make_tuple(r.y, r.h, r.x); },
        [](Rect& last, const Rect& r) {
          if (last.y != r.y || last.h != r.h || r.x > last.x + last.w) return false;
          last.w = std::max(last.w, r.x + r.w - last.x);
          return true;
        });
    // Down the rows: rectangles of one width in one column that touch become one.
    merge(
        rects, [](const Rect& r) { return std::make_tuple(r.x, r.w, r.y); },
        [](Rect& last, const Rect& r) {
          if (last.x != r.x || last.w != r.w || r.y > last.y + last.h) return false;
          last.h = std::max(last.h, r.y + r.h - last.y);
          return true;
        });
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
      return std::tie(a.y, a.x, a.w, a.h) < std::tie(b.y, b.x, b.w, b.h);
    });
    std::string d;
    for (const Rect& r : rects) d += formatted("M%d %dh%dv%dh%dz", r.x, r.y, r.w, r.h, -r.w);
    return d;
  }

 private:
  // Sorts by `key` and folds each rectangle into the one before it where `join` can.
  static void merge(std::vector<Rect>& rects, auto key, auto join) {
    std::sort(rects.begin(), rects.end(),
              [&](const Rect& a, const Rect& b) { return key(a) < key(b); });
    std::vector<Rect> merged;
    for (const Rect& r : rects) {
      if (merged.empty() || !join(merged.back(), r)) merged.push_back(r);
    }
    rects = std::move(merged);
  }

  std::vector<Rect> rects_;
};

// The shapes of an image by colour and blinking, in the order of their first use.
class Layer {
 public:
  Shapes& of(std::uint32_t colour, bool blink) {
    const auto key = std::make_pair(colour, blink);
    const auto at = index_.find(key);
    if (at != index_.end()) return shapes_[at->second].second;
    index_[key] = shapes_.size();
    shapes_.push_back({key, {}});
    return shapes_.back().second;
  }
  bool blinks() const {
    return std::any_of(shapes_.begin(), shapes_.end(),
                       [](const auto& s) { return s.first.second; });
  }
  std::string svg() const {
    std::string out;
    for (const auto& [key, shapes] : shapes_) {
      std::string path =
          "<path fill=\"" + colourText(key.first) + "\" d=\"" + shapes.path() + "\"/>";
      out += key.second ? "<g class=\"blink\">" + path + "</g>" : path;
    }
    return out;
  }

 private:
  std::vector<std::pair<std::pair<std::uint32_t, bool>, Shapes>> shapes_;
  std::map<std::pair<std::uint32_t, bool>, std::size_t> index_;
};

// The background most cells have: the image's own; the others are shapes over it.
std::size_t commonestBackground(std::span<const std::uint8_t> cells, const Video& video, int rows) {
  std::array<int, 16> counts{};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < Video::kColumns; ++c) ++counts[cellAt(cells, video, r, c).bg];
  }
  return static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// What the cells draw: backgrounds, shapes (box characters, blocks, shades) and text.
struct Drawing {
  std::size_t base = 0;  // the image's own background
  Layer backgrounds, shapes;
  std::string text;
  bool blinks = false;

  void background(int col0, int row0, int bg) {
    if (static_cast<std::size_t>(bg) == base) return;
    backgrounds.of(kPalette[static_cast<std::size_t>(bg)], false)
        .add({col0 * kCellWidth, row0 * kCellHeight, kCellWidth, kCellHeight});
  }
};

// The text of row `r` from column c on, as one element: the run of glyphs in one colour
// and blinking (box characters and shades end it). Returns the column after the run.
int drawTextRun(std::span<const std::uint8_t> cells, const Video& video, int r, int c,
                Drawing& d) {
  const Cell k = cellAt(cells, video, r, c);
  std::vector<Rect> parts;
  int end = c + 1;
  while (end < Video::kColumns) {
    const Cell n = cellAt(cells, video, r, end);
    if (isBlank(n.ch) || shadeQuarters(n.ch) != 0 || n.fg != k.fg || n.blink != k.blink) break;
    parts.clear();
    if (shapeRects(n.ch, parts)) break;
    ++end;
  }
  std::string xs, glyphs;
  for (int i = c; i < end; ++i) {
    xs += (i == c ? "" : " ") + std::to_string(i * kCellWidth);
    appendEscaped(glyphs, cp437ToUnicode(cellAt(cells, video, r, i).ch));
  }
  std::string element = "<text x=\"" + xs + "\" y=\"" + std::to_string(r * kCellHeight + kBaseline) +
                        "\" fill=\"" + colourText(kPalette[static_cast<std::size_t>(k.fg)]) + "\">" +
                        glyphs + "</text>";
  if (k.blink) {
    d.blinks = true;
    element = "<g class=\"blink\">" + element + "</g>";
  }
  d.text += element;
  // The backgrounds of the run's other cells.
  for (int i = c + 1; i < end; ++i) d.background(i, r, cellAt(cells, video, r, i).bg);
  return end;
}

// Every cell: its background unless it is the image's own, then its character as a
// shape, a shade, or text.
void drawCells(std::span<const std::uint8_t> cells, const Video& video, int rows, Drawing& d) {
  std::vector<Rect> parts;
  for (int r = 0; r < rows; ++r) {
    const int y = r * kCellHeight;
    for (int c = 0; c < Video::kColumns; ++c) {
      const Cell k = cellAt(cells, video, r, c);
      const int x = c * kCellWidth;
      const std::uint32_t bg = kPalette[static_cast<std::size_t>(k.bg)];
      const std::uint32_t fg = kPalette[static_cast<std::size_t>(k.fg)];
      d.background(c, r, k.bg);
      if (isBlank(k.ch)) continue;
      if (const int quarters = shadeQuarters(k.ch)) {
        // A shade is the colour its dither averages to: a pattern of single pixels
        // shows stripes of moiré as soon as the image is scaled.
        const std::uint32_t mixed = blend(fg, bg, quarters);
        if (mixed != bg) d.shapes.of(mixed, k.blink).add({x, y, kCellWidth, kCellHeight});
        continue;
      }
      parts.clear();
      if (shapeRects(k.ch, parts)) {
        Shapes& shape = d.shapes.of(fg, k.blink);
        for (const Rect& p : parts) shape.add({x + p.x, y + p.y, p.w, p.h});
        continue;
      }
      c = drawTextRun(cells, video, r, c, d) - 1;
    }
  }
  d.blinks = d.blinks || d.shapes.blinks();
}

// The cursor as a blinking bar in the colour of its cell's character; empty when hidden.
std::string cursorSvg(std::span<const std::uint8_t> cells, const Video& video, int rows) {
  const int row0 = video.cursorRow0, col0 = video.cursorCol0;
  if (!video.cursorVisible || row0 < 0 || row0 >= rows || col0 < 0 || col0 >= Video::kColumns ||
      video.cursorStart > video.cursorEnd) {
    return {};
  }
  // Scan lines count in eights of the cell unless the shape reaches past line 7.
  const int lines = video.cursorEnd <= 7 ? 8 : 16;
  const int top = std::min(kCellHeight, video.cursorStart * kCellHeight / lines);
  const int bottom = std::min(kCellHeight, (video.cursorEnd + 1) * kCellHeight / lines);
  const Cell under = cellAt(cells, video, row0, col0);
  return "<g class=\"blink\">" +
         rect(col0 * kCellWidth, row0 * kCellHeight + top, kCellWidth, bottom - top,
              colourText(kPalette[static_cast<std::size_t>(under.fg)])) +
         "</g>";
}

}  // namespace

std::string screenSvg(std::span<const std::uint8_t> cells, const Video& video) {
  const int rows = std::min(video.rows, static_cast<int>(cells.size() / Video::kRowBytes));
  const int width = Video::kColumns * kCellWidth, height = video.rows * kCellHeight;
  Drawing d;
  d.base = commonestBackground(cells, video, rows);
  drawCells(cells, video, rows, d);
  const std::string cursor = cursorSvg(cells, video, rows);
  const bool blinks = d.blinks || !cursor.empty();

  std::string out = formatted(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\">\n",
      width, height, width, height);
  // Shapes keep to whole pixels where the renderer can: no edge is blended with what
  // lies under it, so neither a seam nor a faint line shows where two of them meet.
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
      "font-size:15px;white-space:pre}path,rect{shape-rendering:crispEdges}";
  if (blinks) {
    out +=
        ".blink{animation:blink 1.07s step-end infinite}"
        "@keyframes blink{50%{visibility:hidden}}";
  }
  out += "</style>\n";
  out += rect(0, 0, width, height, colourText(kPalette[d.base])) + "\n";
  out += d.backgrounds.svg() + "\n" + d.shapes.svg() + "\n" + d.text + cursor;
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
