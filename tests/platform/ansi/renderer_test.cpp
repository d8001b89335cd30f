/*
 * Checks the bytes a Renderer writes to turn one DOS text screen into the next. Helpers build
 * screens as arrays of character and attribute bytes, and frame() turns such a screen, with its
 * cursor and pointer, into terminal output. Some tests compare that output or its length directly;
 * others feed it to a TerminalModel and let differences() compare the model with colours that
 * look() works out separately. Renderer and model both carry state from one frame to the next, so
 * every frame's output has to reach the model, in order, and the string is emptied between frames
 * to hold one frame at a time.
 */
#include "torvane/platform/ansi/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/ansi/terminal_model.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {
namespace {

using namespace literals;
using testing::ModelCell;
using testing::TerminalModel;
using Cells = std::vector<std::uint8_t>;

constexpr int kColumns = Video::kColumns;
constexpr int kRowBytes = Video::kRowBytes;

// A blank screen of `rows` rows in attribute `attr`.
Cells blankCells(int rows = Video::kRows, std::uint8_t attr = 0x07) {
  // Each cell is two bytes, the character at the even offset and its attribute at the odd one
  // after it, which is why loops over cells step by 2.
  Cells cells(static_cast<std::size_t>(rows * kRowBytes));
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attr;
  }
  return cells;
}

// Rows and columns count from 1 here, while the cursor, the pointer and the model count from 0:
// the cell written by put(c, 15, 38, ...) is the one at row0 14, col0 37. The position must lie
// inside the array.
void put(Cells& cells, int row1, int col1, std::uint8_t ch, std::uint8_t attr) {
  const auto at = static_cast<std::size_t>((row1 - 1) * kRowBytes + (col1 - 1) * 2);
  cells[at] = ch;
  cells[at + 1] = attr;
}

// Takes one code page 437 byte per cell and does not stop at the right edge: a character for
// column 81 lands in column 1 of the next row.
void text(Cells& cells, int row1, int col1, const std::string& cp437, std::uint8_t attr) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    put(cells, row1, col1 + static_cast<int>(i), static_cast<std::uint8_t>(cp437[i]), attr);
  }
}

// A main menu: title and credit bars, lines of text on black, a one-cell field.
Cells menu() {
  Cells c = blankCells();
  for (int col = 1; col <= kColumns; ++col) {
    put(c, 1, col, ' ', 0x5E);
    put(c, Video::kRows, col, ' ', 0x5F);
  }
  text(c, 1, 25, "Torvane", 0x5E);
  text(c, Video::kRows, 13, "Free to pass on, with no guarantee.", 0x5F);
  text(c, 8, 30, "1 - Description", 0x07);
  text(c, 9, 30, "2 - Maximize Money", 0x07);
  text(c, 12, 30, "9 - Quit", 0x07);
  text(c, 15, 30, "Select: ", 0x07);
  // "Select: " fills columns 30 to 37, so the field comes right after it. Tests that put the
  // cursor in the field use row0 14, col0 37 and have to follow if it moves.
  put(c, 15, 38, ' ', 0x4E);
  return c;
}

// A desktop: a shaded pattern on blue under a framed grey window with a shadow.
Cells desktop(int rows = Video::kRows) {
  Cells c = blankCells(rows, 0x17);
  // The first and last rows stay plain blue; the pattern fills those between. Its rows are
  // identical, so a test that needs to recognise a shifted band must number the rows first.
  for (int r = 2; r < rows; ++r) {
    for (int col = 1; col <= kColumns; ++col) put(c, r, col, 0xB1, 0x17);
  }
  for (int r = 6; r <= 14; ++r) {
    for (int col = 20; col <= 60; ++col) {
      const bool edge = r == 6 || r == 14 || col == 20 || col == 60;
      put(c, r, col, edge ? (r == 6 || r == 14 ? 0xC4 : 0xB3) : ' ', 0x70);
    }
    // The shadow sits one row below the row being drawn, so it covers rows 7 to 15 of column 61,
    // just right of the window.
    put(c, r + 1, 61, 0xB1, 0x08);
  }
  text(c, 8, 24, "Es ist ein Fehler aufgetreten.", 0x70);
  text(c, 12, 36, " OK ", 0x2F);
  return c;
}

// Rows top1..bottom1 moved by `by` rows (up when positive); the rows that come in get
// a line of their own.
Cells scrolled(const Cells& from, int top1, int bottom1, int by) {
  Cells c = from;
  for (int r = top1; r <= bottom1; ++r) {
    // With rows 3 to 23 and by = 1, row 3 takes row 4, and row 23 would need row 24, which is
    // outside the band, so it becomes a new line. With rows 2 to 24 and by = -5, rows 2 to 6 are
    // new. Copying out of the untouched original keeps overlapping rows from being overwritten
    // before they are read.
    const int source = r + by;
    if (source >= top1 && source <= bottom1) {
      std::copy_n(from.begin() + (source - 1) * kRowBytes, kRowBytes,
                  c.begin() + (r - 1) * kRowBytes);
    } else {
      for (int col = 1; col <= kColumns; ++col) put(c, r, col, ' ', 0x07);
      text(c, r, 2, "new line " + std::to_string(r), 0x0F);
    }
  }
  return c;
}

// Cells drawn from a few characters and colours, blanks most often.
Cells randomCells(std::mt19937& random, int rows = Video::kRows) {
  // Four of the ten entries are blanks, so about 40 percent of cells are empty and runs of blanks
  // turn up. Two of the attributes have bit 7 set, which brings blinking into the mix.
  static const std::uint8_t kChars[] = {' ', ' ', ' ', ' ', 'a', 'Z', 0xB1, 0xC4, 0x00, 0xFF};
  static const std::uint8_t kAttrs[] = {0x07, 0x07, 0x17, 0x1F, 0x4E, 0x70, 0x8E, 0xF1};
  Cells c(static_cast<std::size_t>(rows * kRowBytes));
  for (std::size_t i = 0; i < c.size(); i += 2) {
    c[i] = kChars[random() % std::size(kChars)];
    c[i + 1] = kAttrs[random() % std::size(kAttrs)];
  }
  return c;
}

// Terminal bytes readable in a failure message.
std::string printable(const std::string& bytes) {
  // Escape becomes \e and other control bytes become hex, such as \x0d for a carriage return.
  // Bytes from 0x20 up pass unchanged, so UTF-8 characters stay readable.
  std::string s;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x1b) {
      s += "\\e";
    } else if (c < 0x20) {
      s += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    } else {
      s += ch;
    }
  }
  return s;
}

// How a DOS cell looks on the terminal, worked out here on its own.
ModelCell look(std::uint8_t ch, std::uint8_t attr, bool blinkEnabled, bool linuxConsole) {
  // DOS numbers colours with blue as 1 and red as 4, ANSI the other way round, so the table swaps
  // those two bits. Attribute 0x4E has foreground 14, which gives 8 + 3 = 11, bright yellow, and
  // background 4, which gives 1, red.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  ModelCell m;
  m.ch = cp437ToUnicode(ch);
  const bool bit7 = (attr & 0x80) != 0;
  // The Linux console is expected to show eight colours, with intensity as bold and bit 7 as blink
  // whatever blinkEnabled says. Elsewhere bit 7 means blink or, with blinking off, a bright
  // background: 0x8E then has background 0 + 8.
  if (linuxConsole) {
    m.fg = kAnsi[attr & 7];
    m.bold = (attr & 8) != 0;
    m.blink = bit7;
    m.bg = kAnsi[(attr >> 4) & 7];
  } else {
    m.fg = ((attr & 8) ? 8 : 0) + kAnsi[attr & 7];
    m.bg = kAnsi[(attr >> 4) & 7] + (bit7 && !blinkEnabled ? 8 : 0);
    m.blink = bit7 && blinkEnabled;
  }
  return m;
}

// A blank shows nothing but its background (on the Linux console blinking is a bright
// background).
bool alike(const ModelCell& shown, const ModelCell& wanted, bool linuxConsole) {
  // The foreground and boldness of a blank cannot be seen, so they are left out. That lets the
  // renderer erase, or write a space in whatever foreground the pen has, without counting as a
  // difference.
  if (wanted.ch == U' ') {
    return shown.ch == U' ' && shown.bg == wanted.bg &&
           (!linuxConsole || shown.blink == wanted.blink);
  }
  return shown == wanted;
}

// The cells that the model shows differently from the screen (the pointer drawn over it),
// as text; empty when it shows exactly the screen.
std::string differences(const TerminalModel& model, const Video& video, const Cells& cells,
                        const std::optional<TextPointer>& pointer, bool linuxConsole) {
  std::string out;
  int shown = 0;
  for (int r = 0; r < video.rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      std::uint8_t ch = cells[r * kRowBytes + 2 * c], attr = cells[r * kRowBytes + 2 * c + 1];
      if (pointer && pointer->row0 == r && pointer->col0 == c) {
        // The attribute is the high byte and the character the low one; the screen mask is ANDed
        // first, then the cursor mask XORed. For 'A' in 0x07 with masks 0x77FF and 0x7700, 0x0741
        // stays 0x0741 and becomes 0x7041: the same letter in 0x70. A pointer outside the screen
        // matches no cell and changes nothing.
        const int word = ((attr << 8 | ch) & pointer->screenMask) ^ pointer->cursorMask;
        ch = static_cast<std::uint8_t>(word & 0xFF);
        attr = static_cast<std::uint8_t>(word >> 8);
      }
      const ModelCell want = look(ch, attr, video.blinkEnabled, linuxConsole);
      const ModelCell& got = model.at(r, c);
      // The count goes up only on a mismatch, because && stops before it otherwise. Five cells are
      // described at most, which keeps a badly wrong screen readable and the result still not
      // empty.
      if (!alike(got, want, linuxConsole) && shown++ < 5) {
        out += "row " + std::to_string(r + 1) + " col " + std::to_string(c + 1) + ": shows U+" +
               std::to_string(got.ch) + " " + std::to_string(got.fg) + "/" +
               std::to_string(got.bg) + (got.blink ? " blink" : "") + ", wants U+" +
               std::to_string(want.ch) + " " + std::to_string(want.fg) + "/" +
               std::to_string(want.bg) + (want.blink ? " blink" : "") + "\n";
      }
    }
  }
  // The position matters only while the cursor is visible; a hidden cursor may be left wherever
  // drawing ended. Sequences the model does not know and a scroll region still in force are
  // reported too, so an empty result rules those out as well.
  if (video.cursorVisible && (model.cursorRow0() != video.cursorRow0 ||
                              model.cursorCol0() != video.cursorCol0 || !model.cursorVisible())) {
    out += "cursor not at row " + std::to_string(video.cursorRow0 + 1) + " col " +
           std::to_string(video.cursorCol0 + 1) + "\n";
  }
  if (!video.cursorVisible && model.cursorVisible()) out += "cursor shown\n";
  for (const auto& u : model.unknown()) out += "unknown sequence " + u + "\n";
  if (model.scrollRegionSet()) out += "scroll region left set\n";
  return out;
}

struct Terminal {
  const char* name;
  TerminalFeatures features;
};
// The plain xterm must stay first: the byte limits of the frame cases apply to entry 0, and the
// others lack features that make the short output possible.
const Terminal kTerminals[] = {
    {"xterm", {}},
    {"Linux console", {.linuxConsole = true, .scrollUpDown = false}},
    {"no erase, no scroll region",
     {.backgroundColourErase = false,
      .eraseCharacters = false,
      .scrollRegion = false,
      .scrollUpDown = false}},
    {"erase to end of line only", {.eraseCharacters = false}},
};

// One frame's input: the screen, its video state, the size of the terminal and the pointer. What a
// case leaves out means an 80x25 terminal without a pointer.
struct Step {
  Cells cells;
  Video video{};
  int termCols = kColumns, termRows = Video::kRows;
  std::optional<TextPointer> pointer{};
};

// The cursor is hidden here, so byte counts are not mixed up with placing it; cases that want a
// cursor switch it on in a copy.
Video rowsOf(int rows, bool blinkEnabled = true) {
  Video v;
  v.rows = rows;
  v.blinkEnabled = blinkEnabled;
  v.cursorVisible = false;
  return v;
}

struct FrameCase {
  const char* name;
  // A function rather than a list, so the steps are built afresh for each terminal. The random
  // cases create their generator inside it with a fixed seed, so every terminal gets the same
  // screens.
  std::function<std::vector<Step>()> steps;
  std::size_t lastFrameBytesAtMost = 0;  // on the first terminal, 0 for no limit
};

// Every step's frame, run through the model of a terminal, leaves exactly that step's
// screen (and no scroll region behind), on each kind of terminal.
TEST(Renderer, FramesLeaveExactlyTheScreenOnEveryKindOfTerminal) {
  const Video v25 = rowsOf(Video::kRows);
  Video cursorAtField = v25;
  cursorAtField.cursorVisible = true;
  cursorAtField.cursorRow0 = 14;
  cursorAtField.cursorCol0 = 37;
  const FrameCase cases[] = {
      {"blank after a menu",
       [&] {
         // Twenty bytes are far fewer than the characters and bars of the menu that have to
         // vanish, so the limit holds only if the frame erases instead of overwriting cell by
         // cell.
         return std::vector<Step>{{menu(), v25}, {blankCells(), v25}};
       },
       20},
      {"blank in another colour",
       [&] {
         return std::vector<Step>{{desktop(), v25}, {blankCells(25, 0x1F), v25}};
       },
       20},
      {"one cell",
       [&] {
         // A cursor move such as \e[11;41H takes 8 bytes, the colours of 0x4E as \e[0;93;41m take
         // 10 and the letter 1: 19 in all, just inside the limit.
         Cells b = menu();
         put(b, 11, 41, 'Z', 0x4E);
         return std::vector<Step>{{menu(), v25}, {b, v25}};
       },
       20},
      {"the menu with its cursor in the field",
       [&] {
         return std::vector<Step>{{desktop(), v25}, {menu(), cursorAtField}};
       }},
      {"a band scrolled up by 1",
       [&] {
         // Sixty bytes are fewer than one row of 80 characters, so the moved window cannot be
         // redrawn; the band has to be scrolled and just the row that comes in written.
         return std::vector<Step>{{desktop(), v25}, {scrolled(desktop(), 3, 23, 1), v25}};
       },
       60},
      {"a band scrolled down by 5",
       [&] {
         return std::vector<Step>{{desktop(), v25}, {scrolled(desktop(), 2, 24, -5), v25}};
       },
       200},
      {"the whole screen scrolled up by 1",
       [&] {
         return std::vector<Step>{{desktop(), v25}, {scrolled(desktop(), 1, 25, 1), v25}};
       }},
      {"43 lines",
       [&] {
         // The terminal has 43 rows throughout while the screen goes from 25 to 43 and back.
         // Comparison covers the rows the screen has at that step.
         Cells tall = desktop(Video::kTallRows);
         text(tall, 43, 2, "row 43", 0x4E);
         return std::vector<Step>{
             {menu(), v25, kColumns, Video::kTallRows},
             {tall, rowsOf(Video::kTallRows), kColumns, Video::kTallRows},
             {scrolled(tall, 10, 43, 2), rowsOf(Video::kTallRows), kColumns, Video::kTallRows},
             {menu(), v25, kColumns, Video::kTallRows}};
       }},
      {"a terminal larger than the screen",
       [&] {
         return std::vector<Step>{{desktop(), v25, 100, 40},
                                  {scrolled(desktop(), 3, 25, 2), v25, 100, 40},
                                  {menu(), v25, 100, 40}};
       }},
      {"the size notice and back",
       [&] {
         // The second step is one column and one row short, so the notice replaces the picture.
         // The third has the same cells as the second, yet it must be drawn in full, since the
         // desktop never reached the terminal.
         return std::vector<Step>{{menu(), v25}, {desktop(), v25, 79, 24}, {desktop(), v25}};
       }},
      {"colours with blink on, off and on",
       [&] {
         Cells all = blankCells();
         for (int a = 0; a < 256; ++a) {
           // Sixteen attributes to a row, five columns apart, each on a letter and on a blank.
           // Attribute 0x4E, 78, goes to row 5, column 71. The cells are the same in all three
           // steps, so what has to trigger the redraw is the change of blinkEnabled.
           put(all, 1 + a / 16, 1 + (a % 16) * 5, 'x', static_cast<std::uint8_t>(a));
           put(all, 1 + a / 16, 2 + (a % 16) * 5, ' ', static_cast<std::uint8_t>(a));
         }
         return std::vector<Step>{{all, v25}, {all, rowsOf(25, false)}, {all, v25}};
       }},
      {"every other cell changed",
       [&] {
         Cells b = desktop();
         // A step of 4 bytes is two cells, so changed and unchanged characters alternate and there
         // are no long runs to send.
         for (std::size_t i = 0; i < b.size(); i += 4) b[i] = 'o';
         return std::vector<Step>{{desktop(), v25}, {b, v25}};
       }},
      {"random screens",
       [&] {
         std::mt19937 random(11);
         std::vector<Step> steps;
         for (int i = 0; i < 12; ++i) steps.push_back({randomCells(random), v25});
         return steps;
       }},
      {"random changes to a screen",
       [&] {
         std::mt19937 random(7);
         std::vector<Step> steps{{desktop(), v25}};
         Cells c = desktop();
         for (int i = 0; i < 12; ++i) {
           for (int n = 0; n < 40; ++n) {
             // Picking a cell number and doubling it keeps the offset even, on a character byte.
             // The changes pile up in the same screen from step to step, so each frame differs
             // from the last by 40 cells at most.
             const auto at = static_cast<std::size_t>(random() % (c.size() / 2)) * 2;
             c[at] = static_cast<std::uint8_t>(random() % 2 ? ' ' : 'a' + random() % 26);
             c[at + 1] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0x70 : c[at + 1]);
           }
           steps.push_back({c, v25});
         }
         return steps;
       }},
      {"the pointer over a screen that stays, off it and back",
       [&] {
         // Row 30, column 90 is off the screen, so that step must look like one without a pointer.
         // The last step puts it on the bottom right cell, where writing a character could make a
         // terminal wrap or scroll.
         return std::vector<Step>{{desktop(), v25, kColumns, Video::kRows, TextPointer{7, 30}},
                                  {desktop(), v25, kColumns, Video::kRows, TextPointer{7, 31}},
                                  {desktop(), v25, kColumns, Video::kRows, TextPointer{30, 90}},
                                  {desktop(), v25},
                                  {desktop(), v25, kColumns, Video::kRows, TextPointer{24, 79}}};
       }},
      {"random changes with the cursor and the pointer about",
       [&] {
         std::mt19937 random(5);
         std::vector<Step> steps{{menu(), v25}};
         Cells c = menu();
         for (int i = 0; i < 16; ++i) {
           for (int n = 0; n < 8; ++n) {
             const auto at = static_cast<std::size_t>(random() % (c.size() / 2)) * 2;
             c[at] = static_cast<std::uint8_t>(random() % 2 ? ' ' : 'a' + random() % 26);
             c[at + 1] = static_cast<std::uint8_t>(random() % 2 ? 0x4E : 0x07);
           }
           Video v = v25;
           v.cursorVisible = random() % 4 != 0;
           v.cursorRow0 = static_cast<int>(random() % Video::kRows);
           v.cursorCol0 = static_cast<int>(random() % kColumns);
           std::optional<TextPointer> p;
           if (random() % 3 != 0) {
             p = TextPointer{static_cast<int>(random() % Video::kRows),
                             static_cast<int>(random() % kColumns)};
           }
           steps.push_back({c, v, kColumns, Video::kRows, p});
         }
         return steps;
       }},
  };
  for (const auto& terminal : kTerminals) {
    for (const auto& c : cases) {
      const auto steps = c.steps();
      // Renderer and model start together for each case and then live through its steps. A fresh
      // renderer for every step would redraw everything and never exercise the differences between
      // frames. The model keeps the size of the first step.
      Renderer r(terminal.features);
      TerminalModel model(steps.front().termCols, steps.front().termRows,
                          terminal.features.linuxConsole);
      std::string out;
      for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        out.clear();
        r.frame(s.video, s.cells, s.pointer, s.termCols, s.termRows, out);
        // The notice frame is fed as well, though its cells are not compared, because the next
        // frame has to be judged on a terminal that shows the notice.
        model.feed(out);
        if (s.termCols < kColumns || s.termRows < s.video.rows) {
          EXPECT_NE(out.find("terminal too small"), std::string::npos) << c.name;
          continue;
        }
        EXPECT_EQ(differences(model, s.video, s.cells, s.pointer, terminal.features.linuxConsole),
                  "")
            << c.name << ", step " << i + 1 << ", on " << terminal.name;
      }
      // The first terminal is recognised by its address, so the loop variable has to be a
      // reference; a copy would never match and the limits would go unchecked. At this point out
      // holds the last step's frame.
      if (c.lastFrameBytesAtMost > 0 && &terminal == &kTerminals[0]) {
        EXPECT_LE(out.size(), c.lastFrameBytesAtMost) << c.name << ": " << printable(out);
      }
    }
  }
}

// With every second cell changed, sending the changes one by one needs many cursor moves. The
// update from the old desktop may then cost no more than a new renderer's first frame of the same
// screen.
TEST(Renderer, AFrameCostsNoMoreThanARedraw) {
  const Video v = rowsOf(Video::kRows);
  Cells changed = desktop();
  for (std::size_t i = 0; i < changed.size(); i += 4) changed[i] = 'o';
  std::string redraw, diff;
  Renderer fresh;
  fresh.frame(v, changed, std::nullopt, kColumns, Video::kRows, redraw);
  Renderer r;
  r.frame(v, desktop(), std::nullopt, kColumns, Video::kRows, diff);
  diff.clear();
  r.frame(v, changed, std::nullopt, kColumns, Video::kRows, diff);
  EXPECT_LE(diff.size(), redraw.size());
}

TEST(Renderer, ScrolledBandsAreSentAsScrollsInARegionThatIsResetAfterwards) {
  struct Case {
    TerminalFeatures features;
    int top1, bottom1, by;
    const char* scroll;
  };
  // The whole screen scrolls without a region. Lacking the scroll sequences, the cursor goes to
  // the top of the band and lines are deleted or inserted there; rows 4 to 25 need no region for
  // that, as the band ends on the last row.
  const Case cases[] = {
      {{}, 3, 23, 1, "\x1b[3;23r\x1b[S\x1b[r"},
      {{}, 2, 24, -5, "\x1b[2;24r\x1b[5T\x1b[r"},
      {{}, 1, 25, 1, "\x1b[S"},
      {{.scrollUpDown = false}, 3, 23, 1, "\x1b[3;23r\x1b[3H\x1b[M\x1b[r"},
      {{.scrollUpDown = false}, 4, 25, -2, "\x1b[4H\x1b[2L"},
  };
  // Every row different, so that each band can move one way only.
  Cells numbered = desktop();
  for (int r = 1; r <= Video::kRows; ++r) text(numbered, r, 2, "row " + std::to_string(r), 0x1E);
  const Video v = rowsOf(Video::kRows);
  for (const auto& c : cases) {
    Renderer r(c.features);
    std::string out;
    r.frame(v, numbered, std::nullopt, kColumns, Video::kRows, out);
    out.clear();
    r.frame(v, scrolled(numbered, c.top1, c.bottom1, c.by), std::nullopt, kColumns, Video::kRows,
            out);
    EXPECT_NE(out.find(c.scroll), std::string::npos)
        << c.top1 << ".." << c.bottom1 << " by " << c.by << ": " << printable(out);
    // The allowance is 25 bytes per new row on top of 30: 55 for a scroll by one and 155 for five.
    EXPECT_LT(out.size(), 30u + 25u * static_cast<std::size_t>(std::abs(c.by)))
        << "only the new rows are drawn: " << printable(out);
  }
}

// The cursor is visible here, so the empty result also means that its position, shape and
// visibility are not sent again.
TEST(Renderer, AnUnchangedScreenCostsNothing) {
  Renderer r;
  const Video v;
  std::string out;
  r.frame(v, menu(), std::nullopt, kColumns, Video::kRows, out);
  out.clear();
  r.frame(v, menu(), std::nullopt, kColumns, Video::kRows, out);
  EXPECT_EQ(out, "");
}

// Editing a field: the frame that draws the field leaves the pen in its colours, so a
// typed character costs one byte and a Backspace at the end of the text three.
TEST(Renderer, TypingInAFieldCostsTheEchoAlone) {
  Renderer r;
  Video v;
  Cells cells = blankCells();
  // The field takes columns 2 to 71 of row 7, and the cursor starts on its first cell, row0 6 and
  // col0 1.
  for (int c = 2; c <= 71; ++c) put(cells, 7, c, ' ', 0x4E);
  put(cells, 9, 30, 'x', 0x07);  // drawn after the field: the pen ends grey
  v.cursorRow0 = 6;
  v.cursorCol0 = 1;
  std::string out;
  r.frame(v, cells, std::nullopt, kColumns, Video::kRows, out);
  const struct {
    char ch;
    int col0;  // the cursor afterwards
    const char* bytes;
  } kSteps[] = {{'a', 2, "a"}, {'b', 3, "b"}, {' ', 2, "\b \b"}};
  int col1 = 2;
  for (const auto& step : kSteps) {
    // A typed character goes where the cursor was, a Backspace blanks the cell before it. After
    // 'a' and 'b' the cursor is at column 4, so the blank goes to column 3; the output steps back,
    // overwrites the 'b' and steps back again.
    put(cells, 7, step.ch == ' ' ? col1 - 1 : col1, static_cast<std::uint8_t>(step.ch), 0x4E);
    col1 = step.col0 + 1;
    v.cursorCol0 = step.col0;
    out.clear();
    r.frame(v, cells, std::nullopt, kColumns, Video::kRows, out);
    EXPECT_EQ(out, step.bytes) << "after '" << step.ch << "'";
  }
}

// Each sequence begins with 0, which clears bold and blink left by the previous pen. Attribute
// 0x9C on the Linux console gives 1 for intensity, 5 for bit 7, 31 for DOS red and 44 for a DOS
// blue background.
TEST(Renderer, DosAttributesMapToTheSixteenColourPalette) {
  struct Case {
    std::uint8_t attr;
    bool blinkEnabled;
    bool linuxConsole;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, true, false, "\x1b[0;37;40m"},    {0x1F, true, false, "\x1b[0;97;44m"},
      {0x4E, true, false, "\x1b[0;93;41m"},    {0x06, true, false, "\x1b[0;33;40m"},
      {0x30, true, false, "\x1b[0;30;46m"},    {0x52, true, false, "\x1b[0;32;45m"},
      {0x8E, true, false, "\x1b[0;5;93;40m"},  {0x8E, false, false, "\x1b[0;93;100m"},
      {0xF1, false, false, "\x1b[0;34;107m"},  {0x1F, true, true, "\x1b[0;1;37;44m"},
      {0x9C, true, true, "\x1b[0;1;5;31;44m"}, {0x07, true, true, "\x1b[0;37;40m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Renderer({.linuxConsole = c.linuxConsole}).sgr(c.attr, c.blinkEnabled), c.sgr)
        << "attribute " << int{c.attr} << (c.blinkEnabled ? " blink" : " intensity")
        << (c.linuxConsole ? " on the Linux console" : "");
  }
}

TEST(Renderer, EveryCodePage437ByteIsAGlyphNeverAControlByte) {
  Renderer r;
  Video v;
  Cells cells = blankCells();
  // The 256 bytes run on across rows of 80 and end at row 4, column 16.
  for (int b = 0; b < 256; ++b)
    put(cells, 1 + b / kColumns, 1 + b % kColumns, static_cast<std::uint8_t>(b), 0x07);
  std::string out;
  r.frame(v, cells, std::nullopt, kColumns, Video::kRows, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // Parameters are passed over up to the final letter; '[' lies between 'A' and 'z' and has to
    // be excluded, or the skip would end right after the Escape.
    if (c == 0x1b) {  // skip the sequence
      while (i < out.size() && !(out[i] >= 'A' && out[i] <= 'z' && out[i] != '[')) ++i;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n' || c == '\b')
        << "control byte " << int{c} << " at " << i;
  }
  // The last entry is two neighbouring characters, bytes 0xE0 and 0xE1, so it is found only if
  // they are sent with nothing in between.
  for (const char* glyph : {"\u263A", "\u2302", "\u2502", "\u00A0", "\u03B1\u00DF"}) {
    EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
  }
}

TEST(Renderer, SmallTerminalShowsNoticeAndFullScreenReturns) {
  Renderer r;
  Video v;
  Cells cells = blankCells(Video::kTallRows);
  put(cells, 3, 3, 'Q', 0x1F);
  std::string out;
  r.frame(v, cells, std::nullopt, 79, 24, out);
  // Both lines are centred on the terminal's real size. The first is 42 characters long, so (79 -
  // 42) / 2 = 18 columns stay free and it starts at column 19; the second, with 28, starts at
  // column 26.
  EXPECT_NE(out.find("\x1b[13;19Hterminal too small: need 80x25, have 79x24"
                     "\x1b[14;26Hmake it larger, or press Esc"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find('Q'), std::string::npos);
  out.clear();
  r.frame(v, cells, std::nullopt, 79, 24, out);
  EXPECT_EQ(out, "") << "the notice is drawn once";
  // The cells have held 43 rows from the start; it is v.rows that sets the size needed. An 80x25
  // terminal, enough before, is now too small and the notice changes its numbers.
  v.rows = Video::kTallRows;
  r.frame(v, cells, std::nullopt, kColumns, Video::kRows, out);
  EXPECT_NE(out.find("need 80x43"), std::string::npos);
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
    Renderer r({.linuxConsole = c.linuxConsole});
    Video v;
    v.cursorStart = c.start;
    v.cursorEnd = c.end;
    v.cursorRow0 = 4;
    v.cursorCol0 = 9;
    std::string out;
    r.frame(v, blankCells(), std::nullopt, kColumns, Video::kRows, out);
    // Position, shape and visibility come in this order, so the cursor appears already in place.
    // Hiding it afterwards sends a single sequence and no move.
    EXPECT_NE(out.find(std::string("\x1b[5;10H") + c.shape + "\x1b[?25h"), std::string::npos)
        << int{c.start} << "-" << int{c.end} << (c.linuxConsole ? " linux" : "");
    out.clear();
    v.cursorVisible = false;
    r.frame(v, blankCells(), std::nullopt, kColumns, Video::kRows, out);
    EXPECT_EQ(out, "\x1b[?25l");
  }
}

// ---- The mouse pointer -----------------------------------------------------------------

TEST(Renderer, PointerShowsTheCellThroughTheDriversMasks) {
  struct Case {
    std::uint8_t ch, attr;
    std::uint16_t screenMask, cursorMask;
    std::uint8_t shownCh, shownAttr;
  };
  // In the second row 0x1F41 & 0x77FF is 0x1741, and XOR with 0x7700 gives 0x6041, so the
  // intensity bit is gone. A screen mask of 0 discards the cell and leaves the cursor mask alone
  // to decide what is shown.
  const Case cases[] = {
      {'A', 0x07, 0x77FF, 0x7700, 'A', 0x70},    // the default: colours inverted
      {'A', 0x1F, 0x77FF, 0x7700, 'A', 0x60},    // intensity dropped
      {0xB1, 0x8E, 0x77FF, 0x7700, 0xB1, 0x71},  // blink dropped
      {' ', 0x70, 0x77FF, 0x7700, ' ', 0x07},
      {'A', 0x07, 0x0000, 0x4E18, 0x18, 0x4E},  // a glyph of its own
      {'A', 0x1F, 0xFFFF, 0x0000, 'A', 0x1F},   // masks that change nothing
      {'A', 0x1F, 0xFF00, 0x002A, '*', 0x1F},   // the character replaced, colours kept
  };
  for (const auto& c : cases) {
    Cells cells = desktop();
    put(cells, 5, 10, c.ch, c.attr);
    Cells shown = cells;
    put(shown, 5, 10, c.shownCh, c.shownAttr);
    const Video v = rowsOf(Video::kRows);
    Renderer r;
    TerminalModel model(kColumns, Video::kRows);
    std::string out;
    r.frame(v, cells, TextPointer{4, 9, c.screenMask, c.cursorMask}, kColumns, Video::kRows, out);
    model.feed(out);
    // The expected cells were written by hand into shown, so no pointer is passed; otherwise the
    // masks would be applied a second time.
    EXPECT_EQ(differences(model, v, shown, std::nullopt, false), "")
        << std::hex << int{c.attr} << " through " << c.screenMask << "/" << c.cursorMask;
  }
}

TEST(Renderer, PointerMovesCostTheTwoCellsAndLeaveVideoMemoryAlone) {
  Video v;
  v.cursorRow0 = 14;
  v.cursorCol0 = 37;
  const Cells cells = menu();
  const Cells before = cells;
  Renderer r;
  TerminalModel model(kColumns, Video::kRows);
  std::string out;
  r.frame(v, cells, TextPointer{7, 31}, kColumns, Video::kRows, out);
  model.feed(out);
  const struct {
    // The moves cover a neighbouring cell, long jumps, two corners and the cell the text cursor
    // stands on. Forty bytes have to pay for restoring the old cell, drawing the new one and
    // putting the cursor back.
    int row0, col0;
  } kMoves[] = {{7, 32}, {8, 32}, {20, 70}, {0, 0}, {14, 37}, {24, 79}};
  for (const auto& m : kMoves) {
    out.clear();
    const TextPointer p{m.row0, m.col0};
    r.frame(v, cells, p, kColumns, Video::kRows, out);
    model.feed(out);
    EXPECT_EQ(differences(model, v, cells, p, false), "") << m.row0 << "," << m.col0;
    EXPECT_LE(out.size(), 40u) << m.row0 << "," << m.col0;
  }
  out.clear();
  r.frame(v, cells, std::nullopt, kColumns, Video::kRows, out);  // hidden
  model.feed(out);
  EXPECT_EQ(differences(model, v, cells, std::nullopt, false), "");
  EXPECT_EQ(cells, before);
}

// A routine hides the pointer, draws and shows it again: the next frame shows the new
// cells with the pointer over what is there now.
TEST(Renderer, PointerShownAgainStandsOverWhatWasDrawnUnderIt) {
  const Video v = rowsOf(Video::kRows);
  Cells cells = desktop();
  Renderer r;
  TerminalModel model(kColumns, Video::kRows);
  std::string out;
  const TextPointer p{7, 30};
  r.frame(v, cells, p, kColumns, Video::kRows, out);
  model.feed(out);
  text(cells, 8, 25, "a new line of text", 0x4E);
  out.clear();
  r.frame(v, cells, p, kColumns, Video::kRows, out);
  model.feed(out);
  EXPECT_EQ(differences(model, v, cells, p, false), "");
  // The text starts at column 25 and the pointer stands at column 31, on its seventh character,
  // the 'l'. There 0x4E6C becomes 0x466C and then 0x316C: DOS background 3 is ANSI 6, cyan.
  EXPECT_EQ(model.at(7, 30).ch, U'l');
  EXPECT_EQ(model.at(7, 30).bg, 6) << "yellow on red, inverted: blue on cyan";
}

}  // namespace
}  // namespace torvane::platform
