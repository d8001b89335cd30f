/*
 * Bytes enter through feed() and run one at a time through a three-state machine: plain text and
 * controls, the byte after ESC, and the body of a CSI sequence. The results land in a row-major
 * grid of cells, while cursor, pen, scroll region and pending wrap carry over from byte to byte.
 * Because that state also outlives a feed() call, a sequence or a UTF-8 character may be split
 * between two calls. Names ending in 0 count from zero; sequence parameters count from one and are
 * converted in dispatch().
 */
#pragma once
// A small model of a VT terminal for tests and benchmarks. It interprets the control
// sequences a full-screen program sends (cursor moves, SGR colours, erases, scroll
// regions, scrolls, insert and delete line, modes) and keeps the cells the terminal would
// show. A sequence it does not know is recorded in `unknown`, so that a test can insist
// there were none. Erases fill with the pen's background (background colour erase).
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::testing {

// Also serves as the pen, where only the attributes matter. Equality covers the attributes too, so
// two blanks with different backgrounds are not equal.
struct ModelCell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // colour 0..15, -1 the terminal's default
  bool bold = false, blink = false;
  bool operator==(const ModelCell&) const = default;
};

// Both dimensions must be at least 1, since print() writes under the cursor without a bounds
// check.
class TerminalModel {
 public:
  // `linuxConsole`: erases keep the blink attribute, which is a bright background there.
  TerminalModel(int cols, int rows, bool linuxConsole = false)
      : cols_(cols),
        rows_(rows),
        linux_(linuxConsole),
        bottom0_(rows - 1),
        cells_(static_cast<std::size_t>(cols * rows)) {}

  void feed(std::string_view bytes) {
    for (const char c : bytes) step(static_cast<unsigned char>(c));
  }

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  // The position is not checked. With 80 columns, row 2 column 5 is index 165.
  const ModelCell& at(int row0, int col0) const {
    return cells_[static_cast<std::size_t>(row0 * cols_ + col0)];
  }
  // One row's glyphs as UTF-8.
  std::string text(int row0) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) appendUtf8(s, at(row0, c).ch);
    return s;
  }
  int cursorRow0() const { return row0_; }
  int cursorCol0() const { return col0_; }
  bool cursorVisible() const { return cursorVisible_; }
  // A region that spans the whole screen counts as none, so CSI r without parameters makes this
  // false again.
  bool scrollRegionSet() const { return top0_ != 0 || bottom0_ != rows_ - 1; }
  const ModelCell& pen() const { return pen_; }
  // Tells what the program has sent, not the defaults: autowrap and the visible cursor start on,
  // yet modes 7 and 25 read as unset until a sequence sets them.
  bool modeSet(int privateMode) const { return modes_.count(privateMode) != 0; }
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  enum class State { Ground, Escape, Csi };

  // The lead byte takes the top bits and each later byte six more: U+2588 becomes E2 96 88.
  static void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  ModelCell& cell(int row0, int col0) {
    return cells_[static_cast<std::size_t>(row0 * cols_ + col0)];
  }
  // Only the background, and on the Linux console blink, come from the pen; a reverted foreground
  // and bold keep erased cells comparable with fresh ones.
  ModelCell blank() const {
    ModelCell b;
    b.bg = pen_.bg;
    b.blink = linux_ && pen_.blink;
    return b;
  }

  void step(unsigned char c) {
    if (c == 0x18 || c == 0x1A) {  // cancel: ends any sequence
      state_ = State::Ground;
      return;
    }
    // Tested before the state, so an ESC inside an unfinished sequence drops that sequence and
    // starts a new one without a record in unknown_.
    if (c == 0x1B) {
      state_ = State::Escape;
      return;
    }
    switch (state_) {
      case State::Ground:
        return ground(c);
      case State::Escape:
        return escape(c);
      case State::Csi:
        return csiByte(c);
    }
  }

  void ground(unsigned char c) {
    if (utf8Left_ > 0) {
      if ((c & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (c & 0x3F);
        if (--utf8Left_ == 0) print(code_);
        return;
      }
      // The unfinished character is dropped, but the byte that broke it is still handled below: an
      // 'A' after a lone lead byte is printed.
      utf8Left_ = 0;
      unknown_.push_back("broken UTF-8");
    }
    // The mask keeps the payload bits of the lead byte: E2 leaves 2 in code_ and two continuation
    // bytes to wait for.
    if (c >= 0xF0) {
      code_ = c & 0x07;
      utf8Left_ = 3;
    } else if (c >= 0xE0) {
      code_ = c & 0x0F;
      utf8Left_ = 2;
    } else if (c >= 0xC0) {
      code_ = c & 0x1F;
      utf8Left_ = 1;
    } else if (c >= 0x80) {
      unknown_.push_back("stray UTF-8 continuation");
    } else if (c >= 0x20 && c != 0x7F) {
      print(c);
    } else if (c == '\r') {
      col0_ = 0;
      wrapPending_ = false;
    } else if (c == '\n') {
      lineFeed();
    } else if (c == '\b') {
      col0_ = std::max(col0_ - 1, 0);
      wrapPending_ = false;
    } else if (c == '\t') {
      // Tab stops are every eight columns: column 3 goes to 8, column 8 to 16, and column 75 of 80
      // stops at 79.
      col0_ = std::min((col0_ / 8 + 1) * 8, cols_ - 1);
      wrapPending_ = false;
    } else if (c != 0x07) {
      // BEL is passed over in silence; DEL and the controls without a branch above are recorded.
      unknown_.push_back("control " + std::to_string(c));
    }
  }

  // The wrap is deferred: a character in the last column leaves the cursor there, and only the
  // next one moves to a new line. A full bottom row therefore does not scroll by itself.
  void print(char32_t ch) {
    if (wrapPending_ && autowrap_) {
      col0_ = 0;
      lineFeed();
    }
    wrapPending_ = false;
    ModelCell& target = cell(row0_, col0_);
    target = pen_;
    target.ch = ch;
    if (col0_ == cols_ - 1) {
      // With autowrap off the cursor stays put, and later characters overwrite the last column.
      wrapPending_ = autowrap_;
    } else {
      ++col0_;
    }
  }

  // Keeps the column. Only the bottom margin scrolls; below the region the cursor just stops at
  // the last row.
  void lineFeed() {
    wrapPending_ = false;
    if (row0_ == bottom0_) {
      scrollUp(top0_, bottom0_, 1);
    } else if (row0_ < rows_ - 1) {
      ++row0_;
    }
  }

  // Runs from the top so that each source row is read before it is overwritten; scrollDown() runs
  // from the bottom for the same reason. An n beyond the region's height blanks all of it.
  void scrollUp(int top0, int bottom0, int n) {
    for (int r = top0; r <= bottom0; ++r) {
      for (int c = 0; c < cols_; ++c) cell(r, c) = r + n <= bottom0 ? cell(r + n, c) : blank();
    }
  }
  void scrollDown(int top0, int bottom0, int n) {
    for (int r = bottom0; r >= top0; --r) {
      for (int c = 0; c < cols_; ++c) cell(r, c) = r - n >= top0 ? cell(r - n, c) : blank();
    }
  }

  void escape(unsigned char c) {
    state_ = State::Ground;
    switch (c) {
      case '[':
        state_ = State::Csi;
        params_.clear();
        intermediates_.clear();
        marker_ = 0;
        return;
      case 'D':
        return lineFeed();  // index
      case 'E':             // next line
        col0_ = 0;
        return lineFeed();
      case 'M':  // reverse index
        wrapPending_ = false;
        // Only the top margin scrolls; a cursor above the region moves up to row 0 and stops.
        if (row0_ == top0_) {
          scrollDown(top0_, bottom0_, 1);
        } else if (row0_ > 0) {
          --row0_;
        }
        return;
      default:
        unknown_.push_back(std::string("ESC ") + static_cast<char>(c));
    }
  }

  void csiByte(unsigned char c) {
    if (c >= '0' && c <= '9') {
      if (params_.empty()) params_.push_back(0);
      // The cap keeps a long run of digits from overflowing the int.
      params_.back() = std::min(params_.back() * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      // An omitted parameter is stored as 0: ";5" gives {0, 5} and "5;" gives {5, 0}.
      if (params_.empty()) params_.push_back(0);
      params_.push_back(0);
    } else if (c >= '<' && c <= '?') {
      marker_ = static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x2F) {
      intermediates_ += static_cast<char>(c);
    } else if (c >= 0x40 && c <= 0x7E) {
      state_ = State::Ground;
      dispatch(static_cast<char>(c));
    } else {
      state_ = State::Ground;
      unknown_.push_back("bad CSI byte " + std::to_string(c));
    }
  }

  // Zero and omitted mean the same, so CSI 0 A moves up one row and CSI ;5H goes to row 1, column
  // 5.
  int param(std::size_t i, int otherwise) const {
    return i < params_.size() && params_[i] != 0 ? params_[i] : otherwise;
  }

  void erase(int row0, int from0, int to0) {  // columns from0..to0-1
    for (int c = std::max(from0, 0); c < std::min(to0, cols_); ++c) cell(row0, c) = blank();
  }

  void dispatch(char final) {
    // Carries no parameters: an unknown CSI ?5x is recorded as "CSI ?x".
    const std::string seq =
        std::string("CSI ") + (marker_ ? std::string(1, marker_) : "") + intermediates_ + final;
    if (marker_ == '?') {
      if (final == 'h' || final == 'l') {
        for (int p : params_) privateMode(p, final == 'h');
        return;
      }
      if (final == 'c') return;  // the Linux console's cursor shape
      unknown_.push_back(seq);
      return;
    }
    if (marker_ != 0) {
      unknown_.push_back(seq);
      return;
    }
    if (intermediates_ == " " && final == 'q') return;  // cursor style
    if (!intermediates_.empty()) {
      unknown_.push_back(seq);
      return;
    }
    const int n = param(0, 1);
    // A colour change between the last column and the next character must not lose the wrap; the
    // other finals that get this far cancel it.
    if (final != 'm') wrapPending_ = false;
    switch (final) {
      case 'H':
      case 'f':
        row0_ = std::clamp(param(0, 1) - 1, 0, rows_ - 1);
        col0_ = std::clamp(param(1, 1) - 1, 0, cols_ - 1);
        return;
      case 'A':
        // The margin stops only a cursor that starts at or below it. With top0_ 5, nine rows up
        // from row 7 ends at 5, but from row 3 at 0. Case B mirrors this at the bottom.
        row0_ = std::max(row0_ - n, row0_ >= top0_ ? top0_ : 0);
        return;
      case 'B':
        row0_ = std::min(row0_ + n, row0_ <= bottom0_ ? bottom0_ : rows_ - 1);
        return;
      case 'C':
        col0_ = std::min(col0_ + n, cols_ - 1);
        return;
      case 'D':
        col0_ = std::max(col0_ - n, 0);
        return;
      case 'G':
        col0_ = std::clamp(n - 1, 0, cols_ - 1);
        return;
      case 'd':
        row0_ = std::clamp(n - 1, 0, rows_ - 1);
        return;
      case 'J': {
        const int mode = param(0, 0);
        if (mode == 0 || mode == 2) {
          erase(row0_, mode == 2 ? 0 : col0_, cols_);
          for (int r = mode == 2 ? 0 : row0_ + 1; r < rows_; ++r) erase(r, 0, cols_);
        }
        if (mode == 1 || mode == 2) {
          for (int r = 0; r < row0_; ++r) erase(r, 0, cols_);
          erase(row0_, 0, col0_ + 1);
        }
        if (mode > 2) unknown_.push_back(seq);
        return;
      }
      case 'K': {
        const int mode = param(0, 0);
        if (mode == 0) erase(row0_, col0_, cols_);
        if (mode == 1) erase(row0_, 0, col0_ + 1);
        if (mode == 2) erase(row0_, 0, cols_);
        return;
      }
      case 'X':
        return erase(row0_, col0_, col0_ + n);
      case 'r': {
        const int top0 = param(0, 1) - 1, bottom0 = param(1, rows_) - 1;
        // A region needs two rows and must fit the screen; otherwise the old one stays, though the
        // cursor still goes home. CSI 5;20r gives margins 4 and 19, both inclusive.
        if (top0 < bottom0 && bottom0 < rows_) {
          top0_ = top0;
          bottom0_ = bottom0;
        }
        row0_ = col0_ = 0;
        return;
      }
      case 'S':
        return scrollUp(top0_, bottom0_, n);
      case 'T':
        if (params_.size() > 1) break;
        return scrollDown(top0_, bottom0_, n);
      case 'L':
      case 'M':
        // Outside the region these do nothing; inside, only the rows from the cursor to the bottom
        // margin shift.
        if (row0_ < top0_ || row0_ > bottom0_) return;
        if (final == 'L') {
          scrollDown(row0_, bottom0_, n);
        } else {
          scrollUp(row0_, bottom0_, n);
        }
        col0_ = 0;
        return;
      case 'm':
        return sgr(seq);
      default:
        break;
    }
    unknown_.push_back(seq);
  }

  void privateMode(int mode, bool on) {
    if (on) {
      modes_.insert(mode);
    } else {
      modes_.erase(mode);
    }
    if (mode == 7) autowrap_ = on;
    if (mode == 25) cursorVisible_ = on;
    if (mode == 1049 && on) {
      // blank() takes its colours from pen_, so the pen is swapped for a default one while the
      // screen is cleared, then restored. Switching the mode off leaves the cells alone.
      const ModelCell pen = pen_;
      pen_ = ModelCell{};
      for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
      pen_ = pen;
    }
  }

  void sgr(const std::string& seq) {
    // CSI m without parameters is a reset, the same as CSI 0 m.
    if (params_.empty()) params_.push_back(0);
    for (const int p : params_) {
      if (p == 0) {
        pen_ = ModelCell{};
      } else if (p == 1) {
        pen_.bold = true;
      } else if (p == 22) {
        pen_.bold = false;
      } else if (p == 5) {
        pen_.blink = true;
      } else if (p == 25) {
        pen_.blink = false;
      } else if (p >= 30 && p <= 37) {
        pen_.fg = p - 30;
      } else if (p == 39) {
        pen_.fg = -1;
      } else if (p >= 40 && p <= 47) {
        pen_.bg = p - 40;
      } else if (p == 49) {
        pen_.bg = -1;
      } else if (p >= 90 && p <= 97) {
        // The bright colours follow the eight normal ones: 97 gives 15.
        pen_.fg = p - 90 + 8;
      } else if (p >= 100 && p <= 107) {
        pen_.bg = p - 100 + 8;
      } else {
        unknown_.push_back(seq + " " + std::to_string(p));
      }
    }
  }

  int cols_, rows_;
  bool linux_;
  int row0_ = 0, col0_ = 0;
  int top0_ = 0, bottom0_;
  // wrapPending_ means the last column has been written and the next character belongs on a new
  // line.
  bool autowrap_ = true, wrapPending_ = false, cursorVisible_ = true;
  ModelCell pen_;
  std::vector<ModelCell> cells_;
  std::set<int> modes_;
  std::vector<std::string> unknown_;
  State state_ = State::Ground;
  std::vector<int> params_;
  std::string intermediates_;
  // The byte from '<' to '?' seen in the current sequence, or 0 if there was none.
  char marker_ = 0;
  char32_t code_ = 0;
  int utf8Left_ = 0;
};

}  // namespace torvane::testing
