/*
 * Pins down the bytes that Renderer::frame produces for an 80-column text screen held as pairs of
 * character and attribute bytes. A renderer remembers what it sent last, including the cursor
 * position and the colours in force, so successive frames on one Renderer build on each other and
 * their order matters. The tests therefore edit the cells in place, empty the output string once
 * it holds something and compare the next frame with the update expected. The size passed to frame
 * is the terminal's; the number of lines wanted comes from Video.
 */
#include "torvane/platform/terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {
namespace {

using namespace literals;

// A blank 80 x rows screen, light grey on black.
std::vector<std::uint8_t> blankCells(int rows = 25) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(rows * 160));
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  return cells;
}

// Rows and columns count from 1, as in the terminal's own cursor sequences: row 11, column 41
// lands at byte 10 * 160 + 40 * 2 = 1680. The position must lie inside the buffer.
void put(std::vector<std::uint8_t>& cells, int row1, int col1, std::uint8_t ch, std::uint8_t attr) {
  const auto at = static_cast<std::size_t>((row1 - 1) * 160 + (col1 - 1) * 2);
  cells[at] = ch;
  cells[at + 1] = attr;
}

TEST(Renderer, SendsOnlyTheCellThatChanged) {
  Renderer r;
  Video v;
  // With the cursor hidden, the exact strings below hold cell output alone, without a move back to
  // the cursor's place.
  v.cursorVisible = false;
  auto cells = blankCells();
  put(cells, 11, 43, '-', 0x4E);
  std::string out;
  r.frame(v, cells.data(), 120, 40, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  out.clear();
  r.frame(v, cells.data(), 120, 40, out);
  EXPECT_EQ(out, "") << "an unchanged screen costs nothing";
  put(cells, 11, 41, 'Z', 0x4E);
  r.frame(v, cells.data(), 120, 40, out);
  EXPECT_EQ(out, "\x1b[11;41H\x1b[0;93;41mZ");
  out.clear();
  put(cells, 11, 42, 'Y', 0x4E);  // the next cell: no move, no colour
  put(cells, 11, 44, 'X', 0x4E);  // an unchanged cell of the same colour between: sent again
  put(cells, 11, 46, 'W', 0x4E);  // one of another colour: jumped over
  r.frame(v, cells.data(), 120, 40, out);
  // The '-' has stood at column 43 since the first frame. Sending it again takes one byte, while
  // the move that skips a cell takes three; rewriting the grey column 45 would need colour changes
  // too.
  EXPECT_EQ(out, "Y-X\x1b[CW");
}

// Editing a field: the frame that draws the field leaves the pen in its colours, so a
// typed character costs one byte and a Backspace at the end of the text three.
TEST(Renderer, TypingInAFieldCostsTheEchoAlone) {
  Renderer r;
  Video v;
  auto cells = blankCells();
  for (int c = 2; c <= 71; ++c) put(cells, 7, c, ' ', 0x4E);
  put(cells, 9, 30, 'x', 0x07);  // drawn after the field: the pen ends grey
  v.cursorRow0 = 6;
  v.cursorCol0 = 1;
  std::string out;
  r.frame(v, cells.data(), 80, 25, out);
  const struct {
    char ch;
    int col0;  // the cursor afterwards
    const char* bytes;
  } kSteps[] = {{'a', 2, "a"}, {'b', 3, "b"}, {' ', 2, "\b \b"}};
  int col1 = 2;
  for (const auto& step : kSteps) {
    // A Backspace blanks the cell before the cursor: after "ab" col1 is 4, so the space goes to
    // column 3.
    put(cells, 7, step.ch == ' ' ? col1 - 1 : col1, static_cast<std::uint8_t>(step.ch), 0x4E);
    col1 = step.col0 + 1;
    v.cursorCol0 = step.col0;
    out.clear();
    r.frame(v, cells.data(), 80, 25, out);
    EXPECT_EQ(out, step.bytes) << "after '" << step.ch << "'";
  }
}

TEST(Renderer, DosAttributesMapToTheSixteenColourPalette) {
  struct Case {
    std::uint8_t attr;
    bool blinkEnabled;
    bool linuxConsole;
    const char* sgr;
  };
  // DOS and ANSI number red and blue differently: 0x4E is background 4, sent as 41, and foreground
  // 14, sent as 93. Bit 7 means blink or a bright background, so 0x8E gives 5 with 40, or 100. The
  // Linux console gets bright foregrounds as bold plus a colour from 30 to 37.
  const Case cases[] = {
      {0x07, true, false, "\x1b[0;37;40m"},    {0x1F, true, false, "\x1b[0;97;44m"},
      {0x4E, true, false, "\x1b[0;93;41m"},    {0x06, true, false, "\x1b[0;33;40m"},
      {0x30, true, false, "\x1b[0;30;46m"},    {0x52, true, false, "\x1b[0;32;45m"},
      {0x8E, true, false, "\x1b[0;5;93;40m"},  {0x8E, false, false, "\x1b[0;93;100m"},
      {0xF1, false, false, "\x1b[0;34;107m"},  {0x1F, true, true, "\x1b[0;1;37;44m"},
      {0x9C, true, true, "\x1b[0;1;5;31;44m"}, {0x07, true, true, "\x1b[0;37;40m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Renderer(c.linuxConsole).sgr(c.attr, c.blinkEnabled), c.sgr)
        << "attribute " << int{c.attr} << (c.blinkEnabled ? " blink" : " intensity")
        << (c.linuxConsole ? " on the Linux console" : "");
  }
}

TEST(Renderer, EveryCodePage437ByteIsAGlyphNeverAControlByte) {
  Renderer r;
  Video v;
  auto cells = blankCells();
  for (int b = 0; b < 256; ++b)
    put(cells, 1 + b / 80, 1 + b % 80, static_cast<std::uint8_t>(b), 0x07);
  std::string out;
  r.frame(v, cells.data(), 80, 25, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // The scan stops on the sequence's final letter, which the loop's own increment then passes.
    // '[' lies between 'A' and 'z' but only opens the sequence, so it must not end the scan.
    if (c == 0x1b) {  // skip the sequence
      while (i < out.size() && !(out[i] >= 'A' && out[i] <= 'z' && out[i] != '[')) ++i;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte " << int{c} << " at " << i;
  }
  for (const char* glyph : {"\u263A", "\u2302", "\u2502", "\u00A0", "\u03B1\u00DF"}) {
    EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
  }
}

TEST(Renderer, SmallTerminalShowsNoticeAndFullScreenReturns) {
  Renderer r;
  Video v;
  // Sized for 43 lines from the start, because the same buffer is drawn later with v.rows at 43.
  auto cells = blankCells(43);
  put(cells, 3, 3, 'Q', 0x1F);
  std::string out;
  r.frame(v, cells.data(), 79, 24, out);
  // The notice is centred: its 42 characters leave 37 of 79 columns, 18 of them on the left, so it
  // starts at column 19.
  EXPECT_NE(out.find("\x1b[13;19Hterminal too small: need 80x25, have 79x24"), std::string::npos)
      << out;
  EXPECT_EQ(out.find('Q'), std::string::npos);
  out.clear();
  r.frame(v, cells.data(), 79, 24, out);
  EXPECT_EQ(out, "") << "the notice is drawn once";
  r.frame(v, cells.data(), 80, 25, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;97;44mQ"), std::string::npos);
  // 43 lines on a 25-line terminal: the notice again; on a taller one, the whole screen.
  v.rows = 43;
  out.clear();
  r.frame(v, cells.data(), 80, 25, out);
  EXPECT_NE(out.find("need 80x43"), std::string::npos);
  out.clear();
  r.frame(v, cells.data(), 100, 50, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("\r\n"), std::string::npos);
}

TEST(Renderer, CursorPositionVisibilityAndShape) {
  struct Case {
    bool linuxConsole;
    std::uint8_t start, end;
    const char* shape;
  };
  const Case cases[] = {
      {false, 6, 7, "\x1b[4 q"}, {false, 0, 7, "\x1b[2 q"}, {false, 4, 7, "\x1b[2 q"},
      {true, 6, 7, "\x1b[?2c"},  {true, 0, 13, "\x1b[?6c"},
  };
  for (const auto& c : cases) {
    Renderer r(c.linuxConsole);
    Video v;
    v.cursorStart = c.start;
    v.cursorEnd = c.end;
    v.cursorRow0 = 4;
    v.cursorCol0 = 9;
    auto cells = blankCells();
    std::string out;
    r.frame(v, cells.data(), 80, 25, out);
    EXPECT_NE(out.find(std::string("\x1b[5;10H") + c.shape + "\x1b[?25h"), std::string::npos)
        << int{c.start} << "-" << int{c.end} << (c.linuxConsole ? " linux" : "");
    out.clear();
    v.cursorVisible = false;
    r.frame(v, cells.data(), 80, 25, out);
    EXPECT_EQ(out, "\x1b[?25l");
  }
}

}  // namespace
}  // namespace torvane::platform
