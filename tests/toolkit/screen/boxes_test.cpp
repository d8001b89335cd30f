/*
 * Checks the box, scroll, shift state and Alt key routines on a headless machine in two ways: by
 * reading back the cells they leave and by recording the registers they send to an interrupt.
 * Tests that care about untouched cells first give each row its own letter and attribute, so a
 * stray write or scroll shows up. An InterruptLog is set up after such preparation, so it holds
 * just the calls of the routine under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/boxes.hpp"
#include "torvane/toolkit/screen/keyboard_routines.hpp"

namespace torvane::toolkit {
namespace {

// Records the registers that reach interrupt n, then lets the service that was installed
// before answer them.
class InterruptLog {
 public:
  // Members are initialised in declaration order, so original_ takes the old vector before guard_
  // replaces it. The service captures this, so the object must stay at its address while
  // installed.
  InterruptLog(Machine& m, std::uint8_t n)
      : n_(n),
        original_(m.vector(n)),
        guard_(m, n, m.installService([this](Machine& mm, Registers& r) {
          // Copied before the call is passed on, because the answer may overwrite the registers.
          calls.push_back(r);
          // Puts the old vector back for the length of this call; otherwise the interrupt below
          // would lead straight back here without end.
          VectorGuard back(mm, n_, original_);
          mm.interrupt(n_, r);
        })) {}
  std::vector<Registers> calls;

 private:
  std::uint8_t n_;
  platform::FarPtr original_;
  VectorGuard guard_;
};

// Row r holds the letter 'A' + r - 1 in every cell, attribute r.
void paintRows(Machine& m) {
  const auto cells = m.visibleCells();
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    // Two bytes make a cell and 160 a row: offset 320 gives row0 = 2, thus the letter C and
    // attribute 3 on row 3.
    const auto row0 = static_cast<int>(at / platform::Video::kRowBytes);
    cells[at] = static_cast<std::uint8_t>('A' + row0);
    cells[at + 1] = static_cast<std::uint8_t>(row0 + 1);
  }
}

// Rows 2..4 and columns 1..3 leave one inner cell, at row 3, column 2. Filled, it turns blank in
// 0x1E (14 on 1); unfilled, it keeps its C and attribute 3. The cursor ends on it either way.
TEST(Box, SmallestBoxFillsItsOnlyInnerCellOnlyWithFill) {
  for (const Flag fill : {console::kTrue, console::kFalse}) {
    Headless pc;
    paintRows(pc.machine());
    drawBox(2, 1, 4, 3, 14, 1, "", fill);
    expectTextAt(pc, 2, 1, "┌─┐B");
    expectTextAt(pc, 3, 1, fill ? "│ │C" : "│C│C");
    expectTextAt(pc, 4, 1, "└─┘D");
    EXPECT_EQ(pc.attrAt(3, 2), fill ? 0x1E : 0x03) << "fill " << fill;
    EXPECT_EQ(pc.attrAt(3, 3), 0x1E);
    EXPECT_EQ(pc.charAt(3, 4), 'C');
    EXPECT_EQ(pc.cursorRow(), 3);
    EXPECT_EQ(pc.cursorColumn(), 2);
    EXPECT_EQ(console::currentForeground(), 14);
    EXPECT_EQ(console::currentBackground(), 1);
  }
}

// A border string supplies nine characters, three each for the top, middle and bottom rows. Eight
// are too few and give the default frame; of twelve the last three are ignored, and on a box four
// wide abc becomes abbc.
TEST(Box, BorderStringPicksTheCharactersAndShortOnesFallBackToDefault) {
  struct Case {
    std::string border;
    std::string rows[3];
  };
  const Case kCases[] = {
      {"12345678", {"┌──┐", "│  │", "└──┘"}},
      {"abcdefghiXYZ", {"abbc", "deef", "ghhi"}},
      {"╔═╗║.║╚═╝"_cp437, {"╔══╗", "║..║", "╚══╝"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("border " + platform::cp437ToUtf8(c.border));
    Headless pc;
    drawBox(10, 20, 12, 23, 7, 0, c.border, -1);
    for (int i = 0; i < 3; ++i) expectTextAt(pc, 10 + i, 20, c.rows[i]);
  }
}

TEST(Box, OutOfBoundsOrTooSmallDrawsNothingAndMakesNoMouseCall) {
  struct Case {
    std::int16_t row1, col1, row2, col2;
  };
  // Refused in turn: top row 1, column 0, row 26, column 81, a box two columns wide, one two rows
  // high, and reversed corners, which drawBox does not sort as scrollRectangle does.
  const Case kCases[] = {{1, 1, 5, 10}, {2, 0, 5, 10}, {2, 1, 26, 10}, {2, 1, 5, 81},
                         {2, 5, 5, 6},  {2, 5, 3, 10}, {5, 10, 2, 1}};
  for (const auto& c : kCases) {
    Headless pc;
    paintRows(pc.machine());
    const auto before = pc.cells();
    InterruptLog mouse(pc.machine(), 0x33);
    drawBox(c.row1, c.col1, c.row2, c.col2, 7, 0, "", -1);
    EXPECT_EQ(pc.cells(), before) << c.row1 << "," << c.col1 << " " << c.row2 << "," << c.col2;
    EXPECT_TRUE(mouse.calls.empty());
  }
}

TEST(Box, BoxInTheLastCellDoesNotScroll) {
  Headless pc;
  paintRows(pc.machine());
  drawBox(20, 70, 25, 80, 7, 0, "", -1);
  EXPECT_EQ(pc.charAt(25, 80), 0xD9);
  EXPECT_EQ(pc.charAt(1, 1), 'A');
  EXPECT_EQ(pc.charAt(19, 70), 'S');
}

TEST(Scroll, CornersComeBackOrderedAndReachTheVideoServiceAsWritten) {
  struct Case {
    std::int16_t row1, col1, row2, col2, lines, colour;
    std::uint16_t ax, bx, cx, dx;
  };
  // AH is 6 for up and 7 for down, AL the line count, CX and DX the corners as zero-based row and
  // column bytes. Corners 10,40 and 5,20 sort to 5,20 and 10,40, giving 0x0413 and 0x0927. Going
  // up, colour 1 becomes the background in BH, 0x10; going down, the colour is used whole.
  const Case kCases[] = {
      {10, 40, 5, 20, 3, 1, 0x0603, 0x1000, 0x0413, 0x0927},
      {5, 20, 10, 40, -2, 0x1E, 0x0702, 0x1E00, 0x0413, 0x0927},
      {2, 1, 25, 80, 0, 9, 0x0600, 0x1000, 0x0100, 0x184F},  // colour mod 8
      {2, 1, 25, 80, -255, 0xFF, 0x07FF, 0xFF00, 0x0100, 0x184F},
      {2, 1, 25, 80, 300, 2, 0x06FF, 0x2000, 0x0100, 0x184F},  // counts as 255
  };
  for (const auto& c : kCases) {
    Headless pc;
    InterruptLog video(pc.machine(), 0x10);
    std::int16_t row1 = c.row1, col1 = c.col1, row2 = c.row2, col2 = c.col2;
    scrollRectangle(row1, col1, row2, col2, c.lines, c.colour);
    EXPECT_LE(row1, row2);
    EXPECT_LE(col1, col2);
    EXPECT_EQ(row1, std::min(c.row1, c.row2));
    EXPECT_EQ(col2, std::max(c.col1, c.col2));
    ASSERT_EQ(video.calls.size(), 1u) << "lines " << c.lines;
    const Registers& r = video.calls[0];
    EXPECT_EQ(r.ax, c.ax) << "lines " << c.lines;
    EXPECT_EQ(r.bx, c.bx) << "lines " << c.lines;
    EXPECT_EQ(r.cx, c.cx) << "lines " << c.lines;
    EXPECT_EQ(r.dx, c.dx) << "lines " << c.lines;
  }
}

TEST(Scroll, OrdersCornersEvenWhenOutOfBoundsButCallsNothing) {
  Headless pc;
  InterruptLog video(pc.machine(), 0x10);
  std::int16_t row1 = 8, col1 = 30, row2 = 1, col2 = 10;
  scrollRectangle(row1, col1, row2, col2, 1, 1);
  EXPECT_EQ(row1, 1);
  EXPECT_EQ(col1, 10);
  EXPECT_EQ(row2, 8);
  EXPECT_EQ(col2, 30);
  EXPECT_TRUE(video.calls.empty());
}

TEST(Scroll, UpFillsWithBackgroundDownWithWholeAttribute) {
  Headless pc;
  paintRows(pc.machine());
  std::int16_t row1 = 3, col1 = 5, row2 = 6, col2 = 8;
  scrollRectangle(row1, col1, row2, col2, 1, 1);
  expectTextAt(pc, 2, 1, "BBBBBBBBBB");
  expectTextAt(pc, 3, 1, "CCCCDDDDCC");
  expectTextAt(pc, 5, 1, "EEEEFFFFEE");
  expectTextAt(pc, 6, 1, "FFFF    FF");
  EXPECT_EQ(pc.attrAt(6, 5), 0x10);  // blue background
  EXPECT_EQ(pc.attrAt(3, 5), 0x04);  // moved up with its cell

  // The rectangle now holds D, E, F and a blank row. Moving two lines down puts D on row 5 and E
  // on row 6, and clears rows 3 and 4.
  scrollRectangle(row1, col1, row2, col2, -2, 1);
  expectTextAt(pc, 3, 1, "CCCC    CC");
  expectTextAt(pc, 4, 1, "DDDD    DD");
  expectTextAt(pc, 5, 1, "EEEEDDDDEE");
  EXPECT_EQ(pc.attrAt(3, 5), 0x01);  // blue foreground on black

  // A count of 0 clears the whole rectangle.
  scrollRectangle(row1, col1, row2, col2, 0, 2);
  for (int r = 3; r <= 6; ++r) {
    expectTextAt(pc, r, 5, "    ");
    EXPECT_EQ(pc.attrAt(r, 8), 0x20) << "row " << r;
  }
  EXPECT_EQ(pc.charAt(7, 5), 'G');
}

TEST(ShiftState, ReadsOneBitOfTheShiftFlags) {
  Headless pc;
  auto& keyboard = pc.machine().keyboard;
  keyboard.setModifiers(/*shift=*/true, /*ctrl=*/false, /*alt=*/true);  // bits 1 and 3
  keyboard.setLockFlags(platform::Keyboard::kCapsLock);                 // bit 6
  keyboard.push(platform::keys::kInsert);                               // toggles bit 7
  InterruptLog service(pc.machine(), 0x16);
  std::string bits;
  // Bit 0 goes first, so a position in the string is a bit number: 1, 3, 6 and 7 are set.
  for (std::int16_t bit = 0; bit <= 7; ++bit) bits += shiftStateBit(bit) == -1 ? '1' : '0';
  EXPECT_EQ(bits, "01010011");
  ASSERT_EQ(service.calls.size(), 8u);
  EXPECT_EQ(service.calls[0].ax, 0x0200);

  for (const int bad : {-1, 8, 300}) {
    EXPECT_EQ(shiftStateBit(static_cast<std::int16_t>(bad)), 0) << bad;
  }
  EXPECT_EQ(service.calls.size(), 8u) << "a bit outside 0..7 asks nothing";
}

TEST(AltKey, MapsTheLastCharacterThroughTheScanCodeTable) {
  struct Case {
    std::string key;
    std::string want;
  };
  // The length is passed because the first byte is zero, where a plain C string would end.
  const Case kCases[] = {
      {std::string("\0\x10", 2), "Q"},
      {std::string("\0\x83", 2), "="},
      {std::string("\0\x78", 2), "1"},
      {std::string("\0\x81", 2), "0"},
      {std::string("\0\x32", 2), "M"},
      {std::string("\0\x26", 2), "L"},
      {std::string("\0\x82", 2), "-"},
      {std::string("\0\x3B", 2), ""},  // F1
      {"", "1"},
      {"x", "1"},  // 78h
      {" ", "D"},
      {"a", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(altKeyChar(c.key), c.want) << "last byte " << (c.key.empty() ? -1 : c.key.back());
  }
  // Every Alt key the keyboard sends maps back to the character on it.
  for (char ch : std::string("1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=")) {
    const auto word = platform::altCharKey(static_cast<std::uint8_t>(ch));
    // The scan code goes behind a zero byte, the form in which an extended key reaches altKeyChar.
    const std::string key{'\0', static_cast<char>(platform::scanOf(word))};
    EXPECT_EQ(altKeyChar(key), std::string(1, ch)) << ch;
  }
}

}  // namespace
}  // namespace torvane::toolkit
