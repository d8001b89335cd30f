/*
 * Checks how screen rectangles are saved to a string, restored and recoloured. A buffer holds
 * width - 1 and height - 1 in one byte each, then the character and attribute pairs row by row,
 * then two blanks. Rows and columns count from 1, and the expected images are built from
 * pc.cells(), where a row takes 160 bytes. saveRectangle and restoreRectangle turn bad positions
 * away, while copyRectangleOut goes ahead even for corners far off the screen.
 */
#include "torvane/toolkit/screen/rectangles.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

// The character/attribute bytes of rows row1..row2, columns col1..col2 of a screen image.
std::string cellsOf(const std::string& screen, int row1, int col1, int row2, int col2) {
  std::string out;
  for (int r = row1; r <= row2; ++r) {
    // Row 3, column 10 starts at 2 * 160 + 9 * 2 = 338; columns 10 to 14 take 10 bytes.
    out += screen.substr(static_cast<std::size_t>((r - 1) * 160 + (col1 - 1) * 2),
                         static_cast<std::size_t>((col2 - col1 + 1) * 2));
  }
  return out;
}

TEST(Rectangles, WholeScreenIs4004Bytes) {
  Headless pc;
  paintDistinctCells(pc.machine());
  // Parks the cursor away from the corner, so that a copy which moved it would fail the position
  // checks below.
  console::locate(7, 9, 1);
  int driverCalls = 0;
  pc.machine().setVector(0x33,
                         pc.machine().installService([&](Machine&, Registers&) { ++driverCalls; }));
  std::string buffer;
  saveRectangle(1, 1, 25, 80, buffer);
  // 2 header bytes, 80 * 25 * 2 = 4000 for the cells and 2 blanks.
  ASSERT_EQ(buffer.size(), 4004u);
  EXPECT_EQ(buffer[0], 79);
  EXPECT_EQ(buffer[1], 24);
  EXPECT_EQ(buffer.substr(2, 4000), pc.cells());
  EXPECT_EQ(buffer.substr(4002), "  ");
  EXPECT_EQ(pc.cursorRow(), 7);
  EXPECT_EQ(pc.cursorColumn(), 9);

  // The screen is wiped first, otherwise a restore that wrote nothing would pass.
  console::setColor(7, 0);
  console::clearScreen();
  restoreRectangle(1, 1, buffer);
  EXPECT_EQ(pc.cells(), buffer.substr(2, 4000));
  EXPECT_EQ(driverCalls, 0) << "the copies make no mouse call";
}

TEST(Rectangles, SingleCellIsSixBytes) {
  Headless pc;
  console::setColor(14, 4);
  console::locate(5, 7);
  console::printText("Q");
  std::string buffer;
  saveRectangle(5, 7, 5, 7, buffer);
  // The length is given because the header's zero bytes would end the literal at once. Colour 14
  // on 4 makes the attribute 4 * 16 + 14 = 0x4E.
  EXPECT_EQ(buffer, std::string("\0\0Q\x4e  ", 6));
}

TEST(Rectangles, RejectedCornersLeaveTheBufferUnchanged) {
  struct Case {
    std::int16_t row1, col1, row2, col2;
  };
  // Each limit is overstepped by one on its own, then come corners in the wrong order and corners
  // that are all negative.
  const Case kCases[] = {
      {0, 1, 25, 80}, {1, 1, 26, 80}, {1, 0, 25, 80},   {1, 1, 25, 81},
      {6, 1, 5, 80},  {1, 9, 25, 8},  {-3, -3, -1, -1},
  };
  for (const auto& c : kCases) {
    Headless pc;
    std::string buffer = "unchanged";
    saveRectangle(c.row1, c.col1, c.row2, c.col2, buffer);
    EXPECT_EQ(buffer, "unchanged") << c.row1 << "," << c.col1 << " - " << c.row2 << "," << c.col2;
  }
}

TEST(Rectangles, RestoreElsewhereMovesCellsWithTheirColours) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  std::string buffer;
  saveRectangle(3, 10, 5, 14, buffer);
  restoreRectangle(10, 20, buffer);
  const auto after = pc.cells();
  EXPECT_EQ(cellsOf(after, 10, 20, 12, 24), cellsOf(before, 3, 10, 5, 14));
  // Everything outside the target is as it was.
  std::string expected = before;
  for (int i = 0; i < 3; ++i) {
    // Target row 10 is index 9 and column 20 is index 19; the 10 bytes are the five cells of one
    // row.
    expected.replace(static_cast<std::size_t>((9 + i) * 160 + 19 * 2), 10,
                     cellsOf(before, 3 + i, 10, 3 + i, 14));
  }
  EXPECT_EQ(after, expected);
}

TEST(Rectangles, RestoreRefusesBadPlacesAndShortBuffers) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  std::string buffer;
  saveRectangle(1, 1, 2, 2, buffer);
  // Without this change a wrongly accepted restore at 1,1 would write the same cells back and go
  // unnoticed.
  buffer[2] = 'X';  // a cell that would show if anything were written
  struct Case {
    const char* name;
    std::int16_t row, col;
    std::string buffer;
  };
  // The 2 by 2 buffer needs 2 + 4 * 2 = 10 bytes, so 9 is one too few, while the 10 used after the
  // loop are enough.
  const Case kCases[] = {
      {"row 0", 0, 1, buffer},
      {"row 26", 26, 1, buffer},
      {"column 0", 1, 0, buffer},
      {"column 81", 1, 81, buffer},
      {"buffer shorter than its header says", 1, 1, buffer.substr(0, 9)},
      {"header only", 1, 1, buffer.substr(0, 2)},
      {"one byte", 1, 1, buffer.substr(0, 1)},
      {"empty", 1, 1, ""},
  };
  for (const auto& c : kCases) {
    restoreRectangle(c.row, c.col, c.buffer);
    EXPECT_EQ(pc.cells(), before) << c.name;
  }
  restoreRectangle(1, 1, buffer.substr(0, 10));  // without the two blanks: still whole
  EXPECT_EQ(pc.charAt(1, 1), 'X');
}

TEST(Rectangles, RestoreNearTheEdgesLeavesOutWhatFallsOff) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  std::string buffer;
  saveRectangle(1, 1, 3, 3, buffer);
  // Only rows 24 and 25 and columns 79 and 80 exist, so 2 by 2 of the 3 by 3 cells land. An
  // unclipped third column would run on into the start of the next row.
  restoreRectangle(24, 79, buffer);
  std::string expected = before;
  expected.replace(23 * 160 + 78 * 2, 4, cellsOf(before, 1, 1, 1, 2));
  expected.replace(24 * 160 + 78 * 2, 4, cellsOf(before, 2, 1, 2, 2));
  EXPECT_EQ(pc.cells(), expected);
}

TEST(Rectangles, MonochromeModeCopiesFromItsOwnSegment) {
  Headless pc;
  Registers r;
  r.ax = 0x0007;  // set video mode 7
  pc.machine().interrupt(0x10, r);
  EXPECT_EQ(videoSegment(), 0xB000);
  // Different marks in the two segments show which one the copy read.
  pc.machine().memory.setByte(0xB000, 0, 'M');
  pc.machine().memory.setByte(0xB800, 0, 'C');
  std::string buffer;
  saveRectangle(1, 1, 1, 1, buffer);
  EXPECT_EQ(buffer[2], 'M');

  r = {};
  r.ax = 0x0003;
  pc.machine().interrupt(0x10, r);
  EXPECT_EQ(videoSegment(), 0xB800) << "asked afresh at every copy";
}

TEST(Rectangles, PaintAttributesKeepsTheCharacters) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  // Only the low byte, 0x34, becomes the attribute; the high byte 0x12 is dropped.
  paintAttributes(2, 3, 4, 6, 0x1234);
  std::string expected = before;
  for (int r = 2; r <= 4; ++r) {
    for (int c = 3; c <= 6; ++c)
      expected[static_cast<std::size_t>((r - 1) * 160 + (c - 1) * 2 + 1)] = 0x34;
  }
  EXPECT_EQ(pc.cells(), expected);
}

TEST(Rectangles, BlockCopiesFarOffTheScreenStayInsideMemory) {
  Headless pc;
  std::string shortBuffer = "ab";
  copyRectangleOut(32000, 32000, 32005, 32005, shortBuffer);
  // Corners 32000 to 32005 span 6 by 6 cells, hence 36 pairs, and each header byte is 6 - 1 = 5.
  ASSERT_EQ(shortBuffer.size(), 2u + 2 * 36 + 2) << "a buffer too short is lengthened";
  EXPECT_EQ(shortBuffer[0], 5);
  EXPECT_EQ(shortBuffer[1], 5);
  std::string reversed = "keep";
  copyRectangleOut(5, 5, 4, 4, reversed);
  EXPECT_EQ(reversed, "keep");
  copyRectangleIn(-32000, -32000, shortBuffer);
  // The header claims 80 by 25 cells but none follow, so the copy must not read past the string's
  // end.
  copyRectangleIn(1, 1, std::string("\x4f\x18", 2));  // a header without its cells
  // The last row and column are the largest 16-bit value, which a 16-bit loop counter could never
  // step past.
  paintAttributes(32760, 32760, 32767, 32767, 7);
  EXPECT_EQ(pc.machine().memory.byte(0xB800, 0), ' ');
}

}  // namespace
}  // namespace torvane::toolkit
