#include "torvane/platform/ansi/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {

constexpr int kColumns = Video::kColumns;
// DOS colours are IRGB (1 blue, 4 red), ANSI ones BGR (1 red, 4 blue).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The scroll candidates with the most rows to gain that a frame tries out.
constexpr std::size_t kScrollTries = 6;

bool isBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// A control sequence with one count parameter, left out when it is the default 1.
std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) appendNumber(s, n);
  s += final;
  return s;
}

void cup(std::string& out, int row0, int col0) {
  out += "\x1b[";
  if (row0 > 0 || col0 > 0) appendNumber(out, row0 + 1);
  if (col0 > 0) {
    out += ';';
    appendNumber(out, col0 + 1);
  }
  out += 'H';
}

// The UTF-8 length of each code page 437 glyph.
constexpr std::array<std::uint8_t, 256> kGlyphBytes = [] {
  std::array<std::uint8_t, 256> bytes{};
  for (std::size_t ch = 0; ch < 256; ++ch) {
    const char32_t c = cp437_detail::kGlyphs[ch];
    bytes[ch] = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return bytes;
}();
std::size_t glyphBytes(std::uint8_t ch) { return kGlyphBytes[ch]; }
// The least a redraw (ESC [ 2 J) and a scroll (ESC [ S and its kin) cost before any glyph.
constexpr std::size_t kClearBytes = 4, kScrollBytes = 3;

// A row's cells as the terminal shows them, one number per cell: equal numbers look
// alike. A blank shows only its background; a cell in the terminal's default colours
// (kNever) looks like nothing the screen holds.
using RowKeys = std::array<std::uint32_t, kColumns>;
constexpr std::uint32_t kBlankKey = 0x10000, kNever = 0xFFFFFFFF;

std::uint64_t hashOf(const RowKeys& keys) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint32_t k : keys) h = (h ^ k) * 1099511628211ull;
  return h;
}

template <std::size_t N>
int indexOfMost(const std::array<int, N>& counts) {
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

// One frame: the cells the terminal is to show (video memory with the pointer drawn
// over it), the terminal's size and the cell of the visible cursor.
struct Renderer::Frame {
  int rows = 0;
  int termCols = 0, termRows = 0;
  int cursorRow0 = -1, cursorCol0 = -1;
  std::vector<Cell> target;
  // Per row: the bytes its glyphs need at the least (UTF-8 of each non-blank cell).
  std::vector<std::size_t> glyphBytes;
  // Per row: whether it may look different from what is shown; empty for every row.
  std::vector<char> changed;

  const Cell* row(int row0) const { return target.data() + row0 * kColumns; }
  bool isCursor(int row0, int col0) const { return row0 == cursorRow0 && col0 == cursorCol0; }
};

// The rows of the target and of what the terminal shows, as keys, so that "row a of the
// target looks like row b of the terminal" costs a hash comparison for most pairs.
struct Renderer::RowLooks {
  std::vector<RowKeys> target, shown;
  std::vector<std::uint64_t> targetHash, shownHash;

  bool same(int targetRow0, int shownRow0) const {
    const auto t = static_cast<std::size_t>(targetRow0), s = static_cast<std::size_t>(shownRow0);
    return targetHash[t] == shownHash[s] && target[t] == shown[s];
  }
};

std::uint32_t Renderer::keyOf(const Cell& c) const {
  if (c.attr == kDefaultColours) return kNever;
  if (isBlank(c.ch)) return kBlankKey | static_cast<std::uint32_t>(background(c.attr));
  return static_cast<std::uint32_t>(c.ch) << 8 | c.attr;
}

Renderer::RowLooks Renderer::rowLooks(const Frame& f, const Shown& s) const {
  RowLooks looks;
  const auto rows = static_cast<std::size_t>(f.rows);
  looks.target.resize(rows);
  looks.shown.resize(rows);
  looks.targetHash.resize(rows);
  looks.shownHash.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const Cell* want = f.target.data() + r * kColumns;
    const Cell* shown = s.cells.data() + r * kColumns;
    for (std::size_t c = 0; c < kColumns; ++c) {
      looks.target[r][c] = keyOf(want[c]);
      looks.shown[r][c] = keyOf(shown[c]);
    }
    looks.targetHash[r] = hashOf(looks.target[r]);
    looks.shownHash[r] = hashOf(looks.shown[r]);
  }
  return looks;
}

std::string Renderer::sgr(std::uint8_t attr, bool blinkEnabled) const {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool bit7 = (attr & 0x80) != 0;
  std::string s = "\x1b[0";
  if (features_.linuxConsole) {
    // Bright foreground is bold there; SGR 5 gives the bright background on the frame
    // buffer console and blinks on VGA text consoles.
    if (fg & 8) s += ";1";
    if (bit7) s += ";5";
    s += ";3";
    appendNumber(s, kAnsi[fg & 7]);
    s += ";4";
    appendNumber(s, kAnsi[bg]);
  } else {
    if (bit7 && blinkEnabled) s += ";5";
    s += ';';
    appendNumber(s, ((fg & 8) ? 90 : 30) + kAnsi[fg & 7]);
    s += ';';
    appendNumber(s, ((bit7 && !blinkEnabled) ? 100 : 40) + kAnsi[bg]);
  }
  s += 'm';
  return s;
}

// The shorter of the full SGR and the one that changes only what differs from `from`.
std::string Renderer::penChange(int from, int to) const {
  if (to == kDefaultColours) return "\x1b[0m";
  std::string full = sgr(static_cast<std::uint8_t>(to), blinkEnabled_);
  if (from < 0 || from == kDefaultColours) return full;
  std::string params;
  auto add = [&params](int code) {
    if (!params.empty()) params += ';';
    appendNumber(params, code);
  };
  const bool linux = features_.linuxConsole;
  const auto blinks = [&](int a) { return (a & 0x80) != 0 && (linux || blinkEnabled_); };
  if (blinks(from) != blinks(to)) add(blinks(to) ? 5 : 25);
  if (linux) {
    if ((from & 8) != (to & 8)) add((to & 8) ? 1 : 22);
    if ((from & 7) != (to & 7)) add(30 + kAnsi[to & 7]);
    if ((from & 0x70) != (to & 0x70)) add(40 + kAnsi[(to >> 4) & 7]);
  } else {
    const auto fgCode = [](int a) { return ((a & 8) ? 90 : 30) + kAnsi[a & 7]; };
    const auto bgCode = [&](int a) {
      return ((a & 0x80) && !blinkEnabled_ ? 100 : 40) + kAnsi[(a >> 4) & 7];
    };
    if (fgCode(from) != fgCode(to)) add(fgCode(to));
    if (bgCode(from) != bgCode(to)) add(bgCode(to));
  }
  if (params.empty()) return {};
  std::string delta = "\x1b[" + params + "m";
  return delta.size() < full.size() ? delta : full;
}

int Renderer::background(int attr) const {
  if (attr < 0 || attr == kDefaultColours) return -1;
  int bg = (attr >> 4) & 7;
  // Bit 7 is a bright background in intensity mode and on the Linux console (SGR 5).
  if ((attr & 0x80) && (features_.linuxConsole || !blinkEnabled_)) bg |= 8;
  return bg;
}

// Blanks look alike when their backgrounds do: a blank's foreground (and its blinking)
// cannot be seen.
bool Renderer::looksSame(const Cell& shown, const Cell& wanted) const {
  if (shown.attr == kDefaultColours) return false;
  if (isBlank(shown.ch) && isBlank(wanted.ch)) {
    return background(shown.attr) == background(wanted.attr);
  }
  return shown.ch == wanted.ch && shown.attr == wanted.attr;
}

// Whether two rows hold the same cells (in colours the screen has, equal cells look the
// same).
bool Renderer::sameCells(const Cell* a, const Cell* b) {
  static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);
  return std::memcmp(a, b, kColumns * sizeof(Cell)) == 0;
}

// Whether the pen can send `c` again as it is: a glyph in its own colours, a blank on
// its background.
bool Renderer::resendable(const Shown& s, const Cell& c) const {
  if (c.attr == kDefaultColours || s.pen < 0 || s.pen == kDefaultColours) return false;
  if (isBlank(c.ch)) return background(s.pen) == background(c.attr);
  return c.attr == s.pen;
}

void Renderer::invalidate() {
  valid_ = false;
  shown_.pen = -1;
  shown_.row0 = shown_.col0 = -1;
  cursorShown_.reset();
  cursorShape_ = -1;
}

// A pen for blanks of attribute `attr`: the current pen with attr's background, which
// costs the least to change to (a blank's foreground cannot be seen).
int Renderer::blankPen(int pen, int attr) const {
  if (pen < 0 || pen == kDefaultColours) return attr;
  const bool bit7IsBackground = features_.linuxConsole || !blinkEnabled_;
  const int mask = bit7IsBackground ? 0xF0 : 0x70;
  return (pen & ~mask) | (attr & mask);
}

void Renderer::setPen(Shown& s, int attr, std::string& out) const {
  if (s.pen == attr) return;
  out += penChange(s.pen, attr);
  s.pen = attr;
}

std::string Renderer::moveSequence(const Shown& s, int row0, int col0) const {
  if (row0 == s.row0 && col0 == s.col0) return {};
  // The shortest of the absolute move and the relative ones the cursor's known place allows.
  std::string best;
  cup(best, row0, col0);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (s.row0 < 0) return best;
  std::string vertical;
  // A line feed never scrolls here: the cursor goes down to a row of the screen, and no
  // scroll region is set between frames.
  if (row0 == s.row0 + 1) vertical = "\n";
  if (row0 > s.row0 + 1) vertical = csi(row0 - s.row0, 'B');
  if (row0 < s.row0) vertical = csi(s.row0 - row0, 'A');
  if (col0 == 0) consider(vertical + '\r');
  if (col0 > 0) consider(vertical + "\r" + csi(col0, 'C'));
  consider(vertical + csi(col0 + 1, 'G'));
  if (s.col0 < 0) return best;
  if (col0 == s.col0) consider(vertical);
  if (col0 < s.col0) {
    const int gap = s.col0 - col0;
    consider(vertical +
             (gap <= 3 ? std::string(static_cast<std::size_t>(gap), '\b') : csi(gap, 'D')));
  }
  if (col0 > s.col0) {
    consider(vertical + csi(col0 - s.col0, 'C'));
    // The cells on the way sent again, when they cost less than the jump.
    if (row0 == s.row0) {
      const Cell* shown = s.cells.data() + row0 * kColumns;
      std::size_t bytes = 0;
      int c = s.col0;
      for (; c < col0 && bytes < best.size() && resendable(s, shown[c]); ++c) {
        bytes += glyphBytes(shown[c].ch);
      }
      if (c == col0 && bytes < best.size()) {
        std::string same;
        for (c = s.col0; c < col0; ++c) appendUtf8(same, cp437ToUnicode(shown[c].ch));
        best = std::move(same);
      }
    }
  }
  return best;
}

void Renderer::moveTo(Shown& s, int row0, int col0, std::string& out) const {
  // Cells sent again on the way look as they did: blanks in the pen's background, which
  // is theirs, glyphs in the pen's colours.
  out += moveSequence(s, row0, col0);
  s.row0 = row0;
  s.col0 = col0;
}

// Cells col0..stop0-1 of a row become blanks of one background; the run of such blanks
// in the target goes on to end0. They are sent as blanks, or erased (erase to end of line
// when the run reaches the end of a terminal as wide as the screen, else erase
// characters), whichever costs less together with the move to next0 (the next cell this
// row needs, or -1).
void Renderer::drawBlankRun(const Frame& f, Shown& s, int row0, int col0, int stop0, int end0,
                            int next0, std::string& out) const {
  const Cell* want = f.row(row0);
  Cell* shown = s.cells.data() + row0 * kColumns;
  const int bg = background(want[col0].attr);
  moveTo(s, row0, col0, out);
  if (background(s.pen) != bg) {
    // The colours of the cell drawn next, when it shares the background: it then needs
    // no change of pen of its own. Otherwise only the background changes.
    const bool nextShares = next0 >= 0 && background(want[next0].attr) == bg;
    setPen(s, nextShares ? want[next0].attr : blankPen(s.pen, want[col0].attr), out);
  }
  const int n = stop0 - col0;
  // A blank shows only its background, the pen's now: it is kept as the cell wanted, so
  // that the next frame finds the row equal at a glance.
  std::copy(want + col0, want + stop0, shown + col0);
  const bool toLineEnd = end0 == kColumns && f.termCols == kColumns;
  std::string erase = toLineEnd                   ? std::string("\x1b[K")
                      : features_.eraseCharacters ? csi(n, 'X')
                                                  : std::string();
  std::size_t sendCost = static_cast<std::size_t>(n);
  std::size_t eraseCost = erase.empty() ? std::numeric_limits<std::size_t>::max() : erase.size();
  if (next0 >= 0 && !erase.empty()) {
    s.col0 = stop0 < kColumns ? stop0 : -1;
    sendCost += moveSequence(s, row0, next0).size();
    s.col0 = col0;
    eraseCost += moveSequence(s, row0, next0).size();
  }
  if (sendCost <= eraseCost) {
    out.append(static_cast<std::size_t>(n), ' ');
    s.col0 = stop0 < kColumns ? stop0 : -1;
    return;
  }
  out += erase;
  if (toLineEnd) {
    std::copy(want + stop0, want + kColumns, shown + stop0);
  }
}

// Draws the cells that look different over `s`; the rows it draws on are kept in `before`
// (when given) as they were.
void Renderer::encodeChanges(const Frame& f, Shown& s, std::string& out, Rows* before) const {
  for (int r = 0; r < f.rows; ++r) {
    const Cell* want = f.row(r);
    Cell* shown = s.cells.data() + r * kColumns;
    if (!f.changed.empty() && !f.changed[static_cast<std::size_t>(r)]) continue;
    if (sameCells(want, shown)) continue;  // most rows of a frame: one plain comparison
    if (before != nullptr) {
      before->emplace_back(r, std::array<Cell, kColumns>{});
      std::copy(shown, shown + kColumns, before->back().second.begin());
    }
    std::array<bool, kColumns> dirty{};
    int last = -1;
    for (int c = 0; c < kColumns; ++c) {
      dirty[c] = !looksSame(shown[c], want[c]);
      if (dirty[c]) {
        last = c;
      } else {
        shown[c] = want[c];  // a blank in another foreground: equal from now on
      }
    }
    for (int c = 0; c <= last;) {
      if (!dirty[c]) {
        ++c;
        continue;
      }
      const Cell w = want[c];
      // The cell under the cursor is always sent with its own colours: terminals draw
      // the cursor in them, and the echo of the next typed key needs no colour change.
      const bool cursorCell = f.isCursor(r, c);
      if (isBlank(w.ch) && !cursorCell && features_.backgroundColourErase) {
        const int bg = background(w.attr);
        int end = c;
        while (end < kColumns && isBlank(want[end].ch) && background(want[end].attr) == bg &&
               !f.isCursor(r, end)) {
          ++end;
        }
        int stop = c;
        for (int i = c; i < end; ++i) {
          if (dirty[i]) stop = i + 1;
        }
        int next = -1;
        for (int i = stop; i <= last && next < 0; ++i) {
          if (dirty[i]) next = i;
        }
        if (next < 0 && r == f.cursorRow0 && f.cursorCol0 >= stop) next = f.cursorCol0;
        drawBlankRun(f, s, r, c, stop, end, next, out);
        c = stop;
        continue;
      }
      moveTo(s, r, c, out);
      if (!isBlank(w.ch) || cursorCell) {
        setPen(s, w.attr, out);
      } else if (background(s.pen) != background(w.attr)) {
        setPen(s, blankPen(s.pen, w.attr), out);
      }
      appendUtf8(out, cp437ToUnicode(w.ch));
      shown[c] = w;  // a blank: drawn in w's background
      // After the last column the cursor stays there or leaves the screen, depending on
      // the terminal's width: its place is not known.
      s.col0 = c + 1 < kColumns ? c + 1 : -1;
      ++c;
    }
  }
}

void Renderer::encodeRedraw(const Frame& f, Shown& s, std::string& out) const {
  // Cleared in the commonest background of the blanks (of all cells when there are
  // none), with the pen in that background's commonest colours.
  std::array<int, 16> backgrounds{};
  bool anyBlank = false;
  for (const Cell& c : f.target) {
    if (isBlank(c.ch)) {
      ++backgrounds[static_cast<std::size_t>(background(c.attr))];
      anyBlank = true;
    }
  }
  if (!anyBlank) {
    for (const Cell& c : f.target) ++backgrounds[static_cast<std::size_t>(background(c.attr))];
  }
  const int bg = indexOfMost(backgrounds);
  std::array<int, 256> attrs{};
  for (const Cell& c : f.target) {
    if (background(c.attr) == bg) ++attrs[c.attr];
  }
  int attr = indexOfMost(attrs);
  if (background(s.pen) == bg && attrs[static_cast<std::size_t>(s.pen)] == attrs[attr])
    attr = s.pen;
  if (!features_.backgroundColourErase) attr = kDefaultColours;
  // The pen in those colours, or only its background changed: whichever costs less with
  // the cells drawn after.
  std::string best;
  Shown chosen;
  const int pens[] = {attr, features_.backgroundColourErase ? blankPen(s.pen, attr) : attr};
  for (const int pen : pens) {
    if (pen == attr && !best.empty()) continue;
    Shown t = s;
    std::string bytes;
    setPen(t, pen, bytes);
    bytes += "\x1b[2J";
    t.cells.assign(f.target.size(), {' ', static_cast<std::uint16_t>(pen)});
    encodeChanges(f, t, bytes);
    if (best.empty() || bytes.size() < best.size()) {
      best = std::move(bytes);
      chosen = std::move(t);
    }
  }
  out += best;
  s = std::move(chosen);
}

// Rows top0..bottom0 move up by `by` rows (down for a negative `by`) in a scroll region;
// the rows that come in are blank in the pen's background.
void Renderer::encodeScroll(const Frame& f, int top0, int bottom0, int by, Shown& s,
                            std::string& out) const {
  const int k = std::abs(by);
  const int newTop = by > 0 ? bottom0 - k + 1 : top0;
  if (features_.backgroundColourErase) {
    // The pen that leaves the most of the new rows' blanks right.
    std::array<int, 16> backgrounds{};
    std::array<int, 256> attrs{};
    for (int r = newTop; r < newTop + k; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Cell& w = f.row(r)[c];
        if (!isBlank(w.ch)) continue;
        ++backgrounds[static_cast<std::size_t>(background(w.attr))];
      }
    }
    const int bg = indexOfMost(backgrounds);
    for (int r = newTop; r < newTop + k; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Cell& w = f.row(r)[c];
        if (isBlank(w.ch) && background(w.attr) == bg) ++attrs[w.attr];
      }
    }
    const bool keep = s.pen >= 0 && s.pen != kDefaultColours &&
                      backgrounds[static_cast<std::size_t>(background(s.pen))] == backgrounds[bg];
    if (!keep) {
      const int attr = attrs[indexOfMost(attrs)] > 0 ? indexOfMost(attrs) : f.row(newTop)[0].attr;
      setPen(s, blankPen(s.pen, attr), out);
    }
  }
  auto setRegion = [&] {
    out += "\x1b[";
    appendNumber(out, top0 + 1);
    out += ';';
    appendNumber(out, bottom0 + 1);
    out += 'r';
    s.row0 = s.col0 = 0;  // setting the region homes the cursor
  };
  bool region = false;
  if (features_.scrollUpDown) {
    region = !(top0 == 0 && bottom0 == f.termRows - 1);
    if (region) setRegion();
    out += csi(k, by > 0 ? 'S' : 'T');
  } else {
    // Delete or insert lines at the band's top row: only the rows down to the region's
    // bottom (the screen's last row without one) move.
    region = bottom0 != f.termRows - 1;
    if (region) setRegion();
    if (s.row0 != top0 || s.col0 != 0) cup(out, top0, 0);
    out += csi(k, by > 0 ? 'M' : 'L');
    s.row0 = top0;
    s.col0 = -1;
  }
  if (region) {
    out += "\x1b[r";
    s.row0 = s.col0 = 0;
  }
  const auto rowAt = [&](int r) { return s.cells.begin() + r * kColumns; };
  if (by > 0) {
    std::copy(rowAt(top0 + k), rowAt(bottom0 + 1), rowAt(top0));
  } else {
    std::copy_backward(rowAt(top0), rowAt(bottom0 + 1 - k), rowAt(bottom0 + 1));
  }
  const Cell fill{' ', static_cast<std::uint16_t>(features_.backgroundColourErase && s.pen >= 0
                                                      ? s.pen
                                                      : kDefaultColours)};
  std::fill(rowAt(newTop), rowAt(newTop + k), fill);
}

void Renderer::notice(int termCols, int termRows, int rows, std::string& out) {
  // The second line says what the terminal back end lets through meanwhile.
  const std::string lines[] = {"terminal too small: need 80x" + std::to_string(rows) + ", have " +
                                   std::to_string(termCols) + "x" + std::to_string(termRows),
                               "make it larger, or press Esc"};
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  for (int i = 0; i < 2 && termRows / 2 + i < termRows; ++i) {
    std::string text = lines[i];
    if (static_cast<int>(text.size()) > termCols) {
      text.resize(static_cast<std::size_t>(std::max(termCols, 0)));
    }
    if (text.empty()) continue;
    cup(out, termRows / 2 + i, (termCols - static_cast<int>(text.size())) / 2);
    out += text;
  }
  noticeShown_ = true;
  noticeCols_ = termCols;
  noticeRows_ = termRows;
  noticeNeed_ = rows;
  invalidate();
  cursorShown_ = false;
}

void Renderer::cursor(const Video& video, std::string& out) {
  const bool visible = video.cursorVisible && video.cursorRow0 >= 0 &&
                       video.cursorRow0 < video.rows && video.cursorCol0 >= 0 &&
                       video.cursorCol0 < kColumns;
  if (visible) {
    moveTo(shown_, video.cursorRow0, video.cursorCol0, out);
    // Two scan lines or fewer is the underline cursor; anything taller is a block.
    const bool block =
        video.cursorStart > video.cursorEnd || video.cursorEnd - video.cursorStart >= 2;
    const bool linux = features_.linuxConsole;
    const int shape = linux ? (block ? 6 : 2) : (block ? 2 : 4);
    if (shape != cursorShape_) {
      out += linux ? "\x1b[?" : "\x1b[";
      appendNumber(out, shape);
      out += linux ? "c" : " q";
      cursorShape_ = shape;
    }
  }
  if (cursorShown_ != visible) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = visible;
  }
}

bool Renderer::noticeInstead(const Video& video, int termCols, int termRows, std::string& out) {
  const int rows = video.rows;
  if (termCols < kColumns || termRows < rows) {
    if (!noticeShown_ || noticeCols_ != termCols || noticeRows_ != termRows ||
        noticeNeed_ != rows) {
      notice(termCols, termRows, rows, out);
    }
    return true;
  }
  if (noticeShown_) {
    noticeShown_ = false;
    invalidate();
  }
  if (rows != lastRows_ || video.blinkEnabled != blinkEnabled_) invalidate();
  lastRows_ = rows;
  blinkEnabled_ = video.blinkEnabled;
  return false;
}

bool Renderer::cursorRowChanged(const Frame& f) const {
  if (f.cursorRow0 < 0 || !(f.changed.empty() || f.changed[static_cast<std::size_t>(f.cursorRow0)])) {
    return false;
  }
  const Cell* want = f.row(f.cursorRow0);
  const Cell* shown = shown_.cells.data() + f.cursorRow0 * kColumns;
  for (int c = 0; c < kColumns; ++c) {
    if (!looksSame(shown[c], want[c])) return true;
  }
  return false;
}

std::vector<Renderer::Band> Renderer::scrollBands(const Frame& f) const {
  // Bands of full-width rows that show the last frame's rows moved by k: each maximal run
  // of rows r with target r = shown r + k (up) or r - k (down) that has rows to gain.
  const int rows = f.rows;
  std::vector<Band> bands;
  const RowLooks looks = rowLooks(f, shown_);
  std::vector<bool> unchanged(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) unchanged[r] = looks.same(r, r);
  for (int k = 1; k < rows; ++k) {
    for (const int by : {k, -k}) {
      int r = by > 0 ? 0 : k;
      const int end = by > 0 ? rows - k : rows;
      while (r < end) {
        if (!looks.same(r, r + by)) {
          ++r;
          continue;
        }
        const int first = r;
        int gain = 0;
        for (; r < end && looks.same(r, r + by); ++r) gain += unchanged[r] ? 0 : 1;
        if (gain > 0) {
          bands.push_back(by > 0 ? Band{first, r - 1 + k, by, gain}
                                 : Band{first - k, r - 1, by, gain});
        }
      }
    }
  }
  std::stable_sort(bands.begin(), bands.end(),
                   [](const Band& a, const Band& b) { return a.gain > b.gain; });
  if (bands.size() > kScrollTries) bands.resize(kScrollTries);
  return bands;
}

void Renderer::tryOtherForms(Frame& f, const Shown& original, std::string& best) {
  Shown chosen = std::move(shown_);
  shown_ = original;
  auto consider = [&](Shown s, std::string bytes) {
    if (bytes.size() < best.size()) {
      best = std::move(bytes);
      chosen = std::move(s);
    }
  };
  const auto count = static_cast<std::size_t>(f.rows * kColumns);
  f.glyphBytes.assign(static_cast<std::size_t>(f.rows), 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!isBlank(f.target[i].ch)) f.glyphBytes[i / kColumns] += kGlyphBytes[f.target[i].ch];
  }
  std::size_t allGlyphBytes = 0;
  for (const std::size_t b : f.glyphBytes) allGlyphBytes += b;
  // A redraw needs ESC [ 2 J and every glyph of the screen.
  if (best.size() > kClearBytes + allGlyphBytes) {
    Shown redraw = shown_;
    std::string bytes;
    encodeRedraw(f, redraw, bytes);
    consider(std::move(redraw), std::move(bytes));
  }
  // A scroll needs its own sequence and the glyphs of the rows that come in.
  if (best.size() > kScrollBytes && features_.scrollRegion) {
    for (const Band& b : scrollBands(f)) {
      const int k = std::abs(b.by);
      const int newTop = b.by > 0 ? b.bottom0 - k + 1 : b.top0;
      std::size_t floor = kScrollBytes;
      for (int r = newTop; r < newTop + k; ++r) floor += f.glyphBytes[static_cast<std::size_t>(r)];
      if (floor >= best.size()) continue;
      Shown scrolled = shown_;
      std::string bytes;
      encodeScroll(f, b.top0, b.bottom0, b.by, scrolled, bytes);
      encodeChanges(f, scrolled, bytes);
      consider(std::move(scrolled), std::move(bytes));
    }
  }
  shown_ = std::move(chosen);
}

void Renderer::frame(const Video& video, std::span<const std::uint8_t> cells,
                     const std::optional<TextPointer>& pointer, int termCols, int termRows,
                     std::string& out) {
  if (noticeInstead(video, termCols, termRows, out)) return;
  const int rows = video.rows;
  Frame f;
  f.rows = rows;
  f.termCols = termCols;
  f.termRows = termRows;
  if (video.cursorVisible && video.cursorRow0 >= 0 && video.cursorRow0 < rows &&
      video.cursorCol0 >= 0 && video.cursorCol0 < kColumns) {
    f.cursorRow0 = video.cursorRow0;
    f.cursorCol0 = video.cursorCol0;
  }
  const auto count = static_cast<std::size_t>(rows * kColumns);
  buildTarget(f, cells, pointer, count);

  std::string best;
  if (!valid_) {  // the terminal's content is unknown: drawn anew
    Shown fresh;
    fresh.cells.assign(count, {' ', kDefaultColours});
    encodeRedraw(f, fresh, best);
    shown_ = std::move(fresh);
    finishFrame(f, video, best, /*cursorRowDrawn=*/true, out);
    return;
  }
  const bool cursorRowDrawn = cursorRowChanged(f);
  // The cells that changed are drawn over what is shown, in place. The rows they touch are
  // kept beforehand: the other forms start from the terminal as it was.
  Rows& before = keptRows_;  // its room from the last frame
  before.clear();
  const int penBefore = shown_.pen, row0Before = shown_.row0, col0Before = shown_.col0;
  encodeChanges(f, shown_, best, &before);
  f.changed.clear();  // from here on every row is looked at
  // The other forms are tried only when they could cost less.
  if (best.size() > std::min(kClearBytes, kScrollBytes)) {
    Shown original = shown_;
    for (const auto& [r, row] : before) {
      std::copy(row.begin(), row.end(), original.cells.begin() + r * kColumns);
    }
    original.pen = penBefore;
    original.row0 = row0Before;
    original.col0 = col0Before;
    tryOtherForms(f, original, best);
  }
  finishFrame(f, video, best, cursorRowDrawn, out);
}

void Renderer::finishFrame(Frame& f, const Video& video, const std::string& bytes,
                           bool cursorRowDrawn, std::string& out) {
  out += bytes;
  valid_ = true;
  // What is typed next most likely lands under the cursor: a frame that drew on the
  // cursor's row (a field being edited) leaves the pen in that cell's colours, so the echo
  // of the next key is the character alone.
  if (cursorRowDrawn && f.cursorRow0 >= 0) {
    setPen(shown_, f.row(f.cursorRow0)[f.cursorCol0].attr, out);
  }
  cursor(video, out);
  target_ = std::move(f.target);
  changed_ = std::move(f.changed);
}

// The frame's target: video memory with the pointer drawn over it. After a frame the
// terminal shows the last target cell for cell (what is shown is kept as the cells wanted),
// so only the rows whose bytes or pointer changed since are built again, and only they
// are marked in f.changed; without a valid last frame every row is built and looked at.
void Renderer::buildTarget(Frame& f, std::span<const std::uint8_t> cells,
                           const std::optional<TextPointer>& pointer, std::size_t count) {
  std::optional<TextPointer> drawn;
  if (pointer && pointer->row0 >= 0 && pointer->row0 < f.rows && pointer->col0 >= 0 &&
      pointer->col0 < kColumns) {
    drawn = pointer;
  }
  f.target = std::move(target_);
  f.changed = std::move(changed_);
  const auto rows = static_cast<std::size_t>(f.rows);
  const std::size_t rowBytes = 2 * kColumns;
  const bool whole = !valid_ || f.target.size() != count || lastCells_.size() != cells.size();
  f.changed.assign(whole ? 0 : rows, 0);
  const auto samePointer = [](const std::optional<TextPointer>& a,
                              const std::optional<TextPointer>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->row0 == b->row0 && a->col0 == b->col0 && a->screenMask == b->screenMask &&
           a->cursorMask == b->cursorMask;
  };
  if (!whole) {
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t at = r * rowBytes;
      const std::size_t n = at < cells.size() ? std::min(rowBytes, cells.size() - at) : 0;
      f.changed[r] = n > 0 && std::memcmp(cells.data() + at, lastCells_.data() + at, n) != 0;
    }
    if (!samePointer(drawn, lastPointer_)) {
      if (lastPointer_) f.changed[static_cast<std::size_t>(lastPointer_->row0)] = 1;
      if (drawn) f.changed[static_cast<std::size_t>(drawn->row0)] = 1;
    }
  } else {
    f.target.resize(count);
  }
  for (std::size_t r = 0; r < rows; ++r) {
    if (!whole && !f.changed[r]) continue;
    Cell* row = f.target.data() + r * kColumns;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::size_t at = r * rowBytes + 2 * c;
      row[c] = at + 1 < cells.size() ? Cell{cells[at], cells[at + 1]} : Cell{' ', 0x07};
    }
    if (drawn && static_cast<std::size_t>(drawn->row0) == r) {
      Cell& c = row[drawn->col0];
      const auto word = static_cast<std::uint16_t>(((c.attr << 8 | c.ch) & drawn->screenMask) ^
                                                   drawn->cursorMask);
      c = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint16_t>(word >> 8)};
    }
    const std::size_t at = std::min(r * rowBytes, cells.size());
    const std::size_t end = std::min(at + rowBytes, cells.size());
    if (!whole)
      std::copy(cells.begin() + static_cast<std::ptrdiff_t>(at),
                cells.begin() + static_cast<std::ptrdiff_t>(end),
                lastCells_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  if (whole) lastCells_.assign(cells.begin(), cells.end());
  lastPointer_ = drawn;
}

}  // namespace torvane::platform
