/*
 * Draws window frames, plain frames, banners, centred lines and the full screen frame on a
 * headless machine and compares characters and attributes cell by cell. Several routines take
 * their geometry by reference and correct it, so the tests pass local variables and check both the
 * picture and the values written back. Backgrounds are painted beforehand where untouched cells
 * matter. The closing table runs the drawing routines, with drawBox and scrollRectangle, under a
 * mouse call recorder to check how they treat the pointer and the cursor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/mouse_calls.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/boxes.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

TEST(WindowFrame, DrawsFrameAndShadowWhereTheyBelong) {
  Headless pc;
  paintPattern(pc.machine());
  // The frame runs from row top to top + height - 2, here 5 to 13, so the height written back is
  // the distance between the top and bottom lines.
  std::int16_t width = 20, height = 10, style = 1;
  drawWindowFrame(15, 1, 5, 10, width, height, style);

  EXPECT_EQ(height, 8);  // HeightComesBackTwoSmaller
  EXPECT_EQ(width, 20);
  const std::string expected =
      "abcdefghi┌──────────────────┐defghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab\n"
      "abcdefghi│                  │defghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab\n"
      "abcdefghi└──────────────────┘defghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab\n"
      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab\n";
  std::string rows;
  // The top line, a side row, the bottom line and the shadow row beneath, whose characters must be
  // the painted pattern.
  for (int r : {5, 12, 13, 14}) rows += pc.row(r) + "\n";
  EXPECT_EQ(rows, expected);

  // Scans one row beyond the frame above and below the shadow. The shadow is two columns wide on
  // the right and starts one row down; the bottom one starts two columns in, so for columns 10..29
  // it covers 12..31.
  for (int r = 4; r <= 15; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool frame = r >= 5 && r <= 13 && c >= 10 && c <= 29;
      const bool rightShadow = r >= 6 && r <= 13 && (c == 30 || c == 31);
      const bool bottomShadow = r == 14 && c >= 12 && c <= 31;
      const int want = frame ? 0x1F : (rightShadow || bottomShadow) ? 0x07 : 0x1E;
      ASSERT_EQ(pc.attrAt(r, c), want) << "row " << r << " column " << c;
    }
  }
  // The shadow keeps the characters that were under it.
  expectTextAt(pc, 9, 30, "de");
  expectTextAt(pc, 14, 12, "lmnopqrstuvwxyzabcde");
  EXPECT_EQ(console::currentForeground(), 15);
  EXPECT_EQ(console::currentBackground(), 1);
  EXPECT_FALSE(pc.cursorVisible());
}

TEST(WindowFrame, WritesBackClampedWidthReducedHeightAndStyle) {
  struct Case {
    std::int16_t left, width, height, style;
    std::int16_t wantWidth, wantHeight, wantStyle;
    std::string corners;  // top-left and top-right as drawn
  };
  // left + width is held to 77, which leaves columns 77 and 78 for the shadow: at left 70 a width
  // of 20 becomes 7. A style outside 1..2 becomes 1.
  const Case kCases[] = {
      {10, 20, 10, 1, 20, 8, 1, "┌┐"}, {10, 20, 5, 2, 20, 3, 2, "╔╗"},
      {10, 20, 5, 5, 20, 3, 1, "┌┐"},  {10, 20, 5, 0, 20, 3, 1, "┌┐"},
      {70, 20, 5, 1, 7, 3, 1, "┌┐"},   // the frame ends at column 76, its shadow at 78
      {57, 20, 5, 2, 20, 3, 2, "╔╗"},  // 57 + 20 = 77 is still allowed
  };
  for (const auto& c : kCases) {
    Headless pc;
    paintPattern(pc.machine());
    std::int16_t width = c.width, height = c.height, style = c.style;
    drawWindowFrame(7, 0, 3, c.left, width, height, style);
    EXPECT_EQ(width, c.wantWidth) << "left " << c.left << " width " << c.width;
    EXPECT_EQ(height, c.wantHeight) << "height " << c.height;
    EXPECT_EQ(style, c.wantStyle) << "style " << c.style;
    const int right = c.left + c.wantWidth - 1;
    EXPECT_EQ(textAt(pc, 3, c.left, 1) + textAt(pc, 3, right, 1), c.corners) << "left " << c.left;
    // Row 4 is the first row with a shadow, one below the top line on row 3.
    EXPECT_EQ(pc.attrAt(4, right + 2), 0x07) << "shadow, left " << c.left;
    EXPECT_EQ(pc.attrAt(4, right + 3), 0x1E) << "past the shadow, left " << c.left;
  }
}

TEST(WindowFrame, DoubleStyleUsesDoubleLines) {
  Headless pc;
  // Height 4 gives three rows, 2 to 4, and width 6 covers columns 2 to 7.
  std::int16_t width = 6, height = 4, style = 2;
  drawWindowFrame(7, 0, 2, 2, width, height, style);
  expectTextAt(pc, 2, 1, " ╔════╗  ");
  expectTextAt(pc, 3, 1, " ║    ║  ");
  expectTextAt(pc, 4, 1, " ╚════╝  ");
}

TEST(WindowFrame, OutsideItsContractDrawsNothingButStillWritesBack) {
  Headless pc;
  paintPattern(pc.machine());
  const auto before = pc.cells();
  struct Case {
    std::int16_t top, left, width, height;
  };
  // Top 20 with height 8 would put the bottom line on row 26. Then come row 0, column 0, a left
  // edge that leaves room for one column at most, and a height of 2, which gives a single row.
  const Case kCases[] = {
      {20, 10, 20, 8}, {0, 10, 20, 5}, {3, 0, 20, 5}, {3, 76, 20, 5}, {3, 10, 20, 2}};
  for (const auto& c : kCases) {
    std::int16_t width = c.width, height = c.height, style = 3;
    drawWindowFrame(7, 0, c.top, c.left, width, height, style);
    EXPECT_EQ(pc.cells(), before) << "top " << c.top << " left " << c.left;
    EXPECT_EQ(height, c.height - 2);
    EXPECT_EQ(style, 1);
  }
}

TEST(Frame, CorrectsCornersAndWritesThemBack) {
  struct Case {
    std::int16_t row1, col1, row2, col2;
    std::int16_t want[4];
  };
  // A first corner beyond the second is moved back from it, by 2 rows or 20 columns. If that falls
  // below 1, the frame starts at 1 and its far edge is set anew. A frame in the right order and
  // within the screen is left as it is.
  const Case kCases[] = {
      {10, 5, 3, 40, {1, 5, 3, 40}},   // row1 becomes row2 - 2
      {2, 30, 8, 10, {2, 1, 8, 21}},   // col1 becomes -10, then 1 with col2 21
      {3, 10, 2, 30, {1, 10, 4, 30}},  // row1 becomes 0, then 1 with row2 4
      {1, 1, 25, 80, {1, 1, 25, 80}},
  };
  for (const auto& c : kCases) {
    Headless pc;
    std::int16_t row1 = c.row1, col1 = c.col1, row2 = c.row2, col2 = c.col2;
    drawFrame(row1, col1, row2, col2, 14, 1);
    // Copied into vectors for the comparison, since comparing plain arrays would compare their
    // addresses.
    const std::int16_t got[4] = {row1, col1, row2, col2};
    EXPECT_EQ(std::vector<std::int16_t>(got, got + 4),
              std::vector<std::int16_t>(c.want, c.want + 4))
        << "corners " << c.row1 << "," << c.col1 << " " << c.row2 << "," << c.col2;
    EXPECT_EQ(pc.charAt(c.want[0], c.want[1]), 0xDA);
    EXPECT_EQ(pc.charAt(c.want[2], c.want[3]), 0xD9);
    EXPECT_EQ(pc.attrAt(c.want[2], c.want[3]), 0x1E);
  }
}

TEST(Frame, WholeScreenFrameEndsInTheLastCellWithoutScrolling) {
  Headless pc;
  std::int16_t row1 = 1, col1 = 1, row2 = 25, col2 = 80;
  drawFrame(row1, col1, row2, col2, 7, 0);
  EXPECT_EQ(pc.row(1), "┌" + repeated("─", 78) + "┐");
  EXPECT_EQ(pc.row(13), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(pc.charAt(25, 1), 0xC0);
  EXPECT_EQ(pc.charAt(25, 80), 0xD9);
}

TEST(Banner, CentresTextInDoubleFrameKeepingBackground) {
  Headless pc;
  console::setColor(7, 4);
  // With its two borders the text takes 22 columns, so the frame starts at (80 - 22) / 2 + 1 = 30
  // and ends at 51. That leaves 29 blank columns to the right.
  showBanner(14, "Bitte warten ...    "_cp437);  // 20 characters
  expectTextAt(pc, 11, 30, "╔════════════════════╗" + std::string(29, ' '));
  expectTextAt(pc, 12, 30, "║Bitte warten ...    ║" + std::string(29, ' '));
  expectTextAt(pc, 13, 30, "╚════════════════════╝" + std::string(29, ' '));
  EXPECT_EQ(pc.charAt(11, 30), 0xC9);
  EXPECT_EQ(pc.charAt(11, 51), 0xBB);
  // Foreground 14 comes from the call, background 4 from the colour set before it.
  EXPECT_EQ(pc.attrAt(12, 31), 0x4E);
  EXPECT_EQ(pc.attrAt(12, 52), 0x07);
  EXPECT_EQ(console::currentForeground(), 14);
  EXPECT_EQ(console::currentBackground(), 4);
}

TEST(Banner, WidestTextFillsTheRowAndWiderDrawsNothing) {
  Headless pc;
  // 78 characters and two borders make exactly 80 columns; one more character has no room and must
  // leave the first banner standing.
  showBanner(7, std::string(78, 'x'));
  EXPECT_EQ(pc.charAt(11, 1), 0xC9);
  EXPECT_EQ(pc.charAt(13, 80), 0xBC);
  EXPECT_EQ(pc.charAt(12, 80), 0xBA);
  const auto before = pc.cells();
  showBanner(7, std::string(79, 'y'));
  EXPECT_EQ(pc.cells(), before);
}

TEST(Centered, StartsAtHalfTheSpareColumnsAndAtLeastOne) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The column is (80 - length) / 2 rounded down, but at least 1: length 29 gives 25.5 and so 25,
  // while 79 and 80 give 0 and so 1.
  const Case kCases[] = {{10, 35}, {29, 25}, {79, 1}, {80, 1}, {1, 39}};
  for (const auto& c : kCases) {
    Headless pc;
    console::setColor(2, 0);
    printCentered(25, std::string(c.length, 'x'));
    EXPECT_EQ(pc.charAt(25, c.column), 'x') << "length " << c.length;
    // A text that starts in column 1 has no cell to its left to look at.
    if (c.column > 1) {
      EXPECT_EQ(pc.charAt(25, c.column - 1), ' ') << "length " << c.length;
    }
    EXPECT_EQ(pc.attrAt(25, c.column), 0x02);
    // Row 25 is the last one, so a line that fills it could push the screen up; rows 1 and 24
    // would show that.
    EXPECT_EQ(pc.charAt(1, 1), ' ') << "nothing scrolled, length " << c.length;
    EXPECT_EQ(pc.charAt(24, c.column), ' ') << "nothing scrolled, length " << c.length;
  }
}

TEST(Centered, TextWiderThanTheScreenDrawsNothingAnywhere) {
  for (const std::size_t length : {81u, 82u, 200u}) {
    // On row 10 a text too long would spill into the next row, on row 25 it would scroll. Both
    // must leave the screen as it was.
    for (const std::int16_t row : {std::int16_t{10}, std::int16_t{25}}) {
      Headless pc;
      paintDistinctCells(pc.machine());
      const auto before = pc.cells();
      printCentered(row, std::string(length, 'x'));
      EXPECT_EQ(pc.cells(), before) << "length " << length << " on row " << row;
    }
  }
}

TEST(ScreenFrame, DoubleFrameOverRowsOneToTwentyThree) {
  Headless pc;
  paintPattern(pc.machine());
  console::setColor(15, 1);
  drawScreenFrame();
  auto line = [](const std::string& a, const std::string& mid, const std::string& b) {
    return a + repeated(mid, 78) + b;
  };
  const std::string top = line("╔", "═", "╗"), side = line("║", " ", "║");
  const std::string divider = line("╠", "═", "╣"), bottom = line("╚", "═", "╝");
  for (int r = 1; r <= 23; ++r) {
    // Row 1 is the top line, 3 and 21 are dividers, 23 is the bottom line and the others are sides
    // with a blank interior.
    const std::string& want = r == 1 ? top : r == 3 || r == 21 ? divider : r == 23 ? bottom : side;
    EXPECT_EQ(pc.row(r), want) << "row " << r;
    EXPECT_EQ(pc.attrs(r), repeated("1F", 80)) << "row " << r;
  }
  expectTextAt(pc, 24, 1, "abc");
  EXPECT_EQ(pc.attrAt(25, 1), 0x1E);
}

using test_support::MouseCalls;

TEST(Drawing, EveryRoutineHidesThePointerOnceAroundItsWrites) {
  struct Case {
    const char* name;
    // Some routines need variables to write back to, so each call is wrapped in a lambda that owns
    // them.
    std::function<void()> draw;
    bool hidesCursor;
  };
  const Case kCases[] = {
      {"drawWindowFrame",
       [] {
         std::int16_t w = 10, h = 5, s = 1;
         drawWindowFrame(7, 0, 3, 3, w, h, s);
       },
       true},
      {"drawFrame",
       [] {
         std::int16_t a = 2, b = 2, c = 8, d = 30;
         drawFrame(a, b, c, d, 7, 0);
       },
       true},
      {"showBanner", [] { showBanner(7, "Hallo"); }, true},
      {"printCentered", [] { printCentered(4, "Hallo"); }, true},
      {"drawScreenFrame", [] { drawScreenFrame(); }, true},
      {"drawBox", [] { drawBox(3, 3, 8, 20, 7, 0, "", -1); }, false},
      {"scrollRectangle",
       [] {
         std::int16_t a = 3, b = 3, c = 8, d = 20;
         scrollRectangle(a, b, c, d, 1, 1);
       },
       false},
  };
  for (const auto& c : kCases) {
    Headless pc;
    // The pointer is shown before the recorder starts, so this call is not among those counted.
    mouseShow();
    console::setCursorVisible(true);
    MouseCalls calls(pc.machine());
    c.draw();
    // Function 2 hides the pointer and 1 shows it again. One pair in this order means the writes
    // share a single hide, even where a routine draws many pieces.
    EXPECT_EQ(calls.functions, (std::vector<int>{2, 1})) << c.name;
    EXPECT_TRUE(pc.machine().mouse.pointerShown()) << c.name;
    EXPECT_EQ(pc.cursorVisible(), !c.hidesCursor) << c.name;
  }
}

}  // namespace
}  // namespace torvane::toolkit
