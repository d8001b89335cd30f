#include "torvane/platform/terminal/renderer.hpp"

#include <algorithm>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {

constexpr int kColumns = Video::kColumns;
constexpr int kRowBytes = kColumns * 2;
// DOS colours are IRGB (1 blue, 4 red), ANSI ones BGR (1 red, 4 blue).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The longest run of unchanged cells sent again rather than jumped over.
constexpr int kResendLimit = 4;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void cup(std::string& out, int row0, int col0) {
  out += "\x1b[";
  appendNumber(out, row0 + 1);
  if (col0 > 0) {
    out += ';';
    appendNumber(out, col0 + 1);
  }
  out += 'H';
}

}  // namespace

std::string Renderer::sgr(std::uint8_t attr, bool blinkEnabled) const {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool bit7 = (attr & 0x80) != 0;
  std::string s = "\x1b[0";
  if (linuxConsole_) {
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

void Renderer::invalidate() {
  valid_ = false;
  penAttr_ = -1;
  row0_ = col0_ = -1;
  cursorShown_.reset();
  cursorShape_ = -1;
}

void Renderer::setPen(std::uint8_t attr, std::string& out) {
  if (penAttr_ == attr) return;
  out += sgr(attr, lastBlinkEnabled_);
  penAttr_ = attr;
}

void Renderer::moveTo(int row0, int col0, const std::uint8_t* cells, std::string& out) {
  if (row0 == row0_ && col0 == col0_) return;
  // The shortest of the absolute move and the relative ones the cursor's known place allows.
  std::string best;
  cup(best, row0, col0);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // A carriage return reaches column 1 from wherever the cursor is on its row.
  if (row0_ >= 0 && col0 == 0 && row0 == row0_ + 1) consider("\r\n");
  if (row0_ >= 0 && col0_ >= 0) {
    auto relative = [](char code, int n) {
      return "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + code;
    };
    std::string vertical;
    if (row0 < row0_) vertical = relative('A', row0_ - row0);
    if (row0 > row0_) vertical = relative('B', row0 - row0_);
    if (col0 == col0_) consider(vertical);
    if (col0 == 0) consider(vertical + '\r');
    if (col0 < col0_) {
      const int gap = col0_ - col0;
      consider(vertical + (gap <= 4 ? std::string(static_cast<std::size_t>(gap), '\b')
                                    : relative('D', gap)));
    }
    if (col0 > col0_) {
      const int gap = col0 - col0_;
      consider(vertical + relative('C', gap));
      // A few unchanged cells in the pen's colour cost less sent again than jumped over.
      bool resend = row0 == row0_ && gap <= kResendLimit;
      for (int c = col0_; resend && c < col0; ++c) {
        const std::uint8_t ch = cells[row0 * kRowBytes + 2 * c];
        resend = cells[row0 * kRowBytes + 2 * c + 1] == penAttr_ && ch >= 0x20 && ch < 0x7F;
      }
      if (resend) {
        std::string same;
        for (int c = col0_; c < col0; ++c) same += static_cast<char>(cells[row0 * kRowBytes + 2 * c]);
        consider(same);
      }
    }
  }
  out += best;
  row0_ = row0;
  col0_ = col0;
}

void Renderer::notice(int termCols, int termRows, int rows, std::string& out) {
  std::string text = "terminal too small: need 80x" + std::to_string(rows) + ", have " +
                     std::to_string(termCols) + "x" + std::to_string(termRows);
  if (static_cast<int>(text.size()) > termCols)
    text.resize(static_cast<std::size_t>(std::max(termCols, 0)));
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  if (!text.empty() && termRows > 0) {
    cup(out, termRows / 2, (termCols - static_cast<int>(text.size())) / 2);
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
    moveTo(video.cursorRow0, video.cursorCol0, last_.data(), out);
    // Two scan lines or fewer is the underline cursor; anything taller is a block.
    const bool block =
        video.cursorStart > video.cursorEnd || video.cursorEnd - video.cursorStart >= 2;
    const int shape = linuxConsole_ ? (block ? 6 : 2) : (block ? 2 : 4);
    if (shape != cursorShape_) {
      out += linuxConsole_ ? "\x1b[?" : "\x1b[";
      appendNumber(out, shape);
      out += linuxConsole_ ? "c" : " q";
      cursorShape_ = shape;
    }
  }
  if (cursorShown_ != visible) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = visible;
  }
}

void Renderer::frame(const Video& video, const std::uint8_t* cells, int termCols, int termRows,
                     std::string& out) {
  const int rows = video.rows;
  if (termCols < kColumns || termRows < rows) {
    if (!noticeShown_ || noticeCols_ != termCols || noticeRows_ != termRows ||
        noticeNeed_ != rows) {
      notice(termCols, termRows, rows, out);
    }
    return;
  }
  if (noticeShown_) {
    noticeShown_ = false;
    invalidate();
  }
  if (rows != lastRows_ || video.blinkEnabled != lastBlinkEnabled_) invalidate();
  const auto bytes = static_cast<std::size_t>(rows * kRowBytes);
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    row0_ = col0_ = 0;
    penAttr_ = -1;
    last_.assign(cells, cells + bytes);
    lastRows_ = rows;
    lastBlinkEnabled_ = video.blinkEnabled;
  }
  bool cursorRowDrawn = false;
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* now = cells + r * kRowBytes;
    std::uint8_t* was = last_.data() + r * kRowBytes;
    if (!full && std::equal(now, now + kRowBytes, was)) continue;
    if (r == video.cursorRow0) cursorRowDrawn = true;
    for (int c = 0; c < kColumns; ++c) {
      const std::uint8_t ch = now[2 * c], attr = now[2 * c + 1];
      if (!full && ch == was[2 * c] && attr == was[2 * c + 1]) continue;
      was[2 * c] = ch;
      was[2 * c + 1] = attr;
      moveTo(r, c, last_.data(), out);
      setPen(attr, out);
      appendUtf8(out, cp437ToUnicode(ch));
      // After the last column the cursor stays there or leaves the screen, depending on
      // the terminal's width: its place is not known.
      col0_ = c + 1 < kColumns ? c + 1 : -1;
    }
  }
  valid_ = true;
  // What is typed next most likely lands under the cursor: a frame that drew on the
  // cursor's row (a field being edited) leaves the pen in that cell's colours, so the echo
  // of the next key is the character alone.
  if (cursorRowDrawn && video.cursorVisible && video.cursorCol0 >= 0 &&
      video.cursorCol0 < kColumns) {
    setPen(last_[static_cast<std::size_t>(video.cursorRow0 * kRowBytes + video.cursorCol0 * 2 + 1)],
           out);
  }
  cursor(video, out);
}

}  // namespace torvane::platform
