/*
 * Checks the mouse routines on both sides of interrupt 33h: which registers they send, and what
 * they make of the answer. DriverLog takes over the interrupt, records each call and either passes
 * it to the machine's driver or answers from a given function, which allows replies the driver
 * would not give. Other tests move the driver directly with zero-based cells and expect one-based
 * rows and columns back. The last test removes the driver and checks what the routines return
 * without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/mouse_operations.hpp"

namespace torvane::toolkit {
namespace {

struct Call {
  std::uint16_t ax, bx, cx, dx;
  // Lets whole lists of calls be compared at once; the stream operator below makes a failed
  // comparison readable in hex.
  bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << std::hex << "{" << c.ax << "," << c.bx << "," << c.cx << "," << c.dx << "}";
}

// Stands in for interrupt 33h: records what reaches it, then lets the machine's driver
// answer, or answers itself when given `answer`.
class DriverLog {
 public:
  // Declaration order matters here: driver_ must hold the old vector before guard_ installs the
  // recorder. The recorder captures this, so the object must not move while it is installed.
  explicit DriverLog(Machine& m, std::function<void(Registers&)> answer = {})
      : answer_(std::move(answer)),
        driver_(m.vector(0x33)),
        guard_(m, 0x33, m.installService([this](Machine& mm, Registers& r) {
          calls.push_back({r.ax, r.bx, r.cx, r.dx});
          // With an answer function the machine's driver is not reached, so registers the function
          // leaves alone come back as they were sent.
          if (answer_) return answer_(r);
          // The old vector is in place during the nested interrupt, which would otherwise call
          // this recorder again.
          VectorGuard back(mm, 0x33, driver_);
          mm.interrupt(0x33, r);
        })) {}
  std::vector<Call> calls;

 private:
  std::function<void(Registers&)> answer_;
  platform::FarPtr driver_;
  VectorGuard guard_;
};

TEST(MouseOperations, SendTheirRegistersThroughTheGateway) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<Call> want;
  };
  // Cells turn into pixels as (cell - 1) * 8: column 80 gives 632, row 25 gives 192.
  // mouseSetLimits takes both columns and then both rows, mouseLimitBox two row and column
  // corners. mousePoll sends its position unconverted, column in CX and row in DX.
  const Case kCases[] = {
      {"mouseSetLimits", [] { mouseSetLimits(1, 80, 1, 25); }, {{7, 0, 0, 632}, {8, 0, 0, 192}}},
      {"mouseLimitBox", [] { mouseLimitBox(1, 1, 25, 80); }, {{7, 0, 0, 632}, {8, 0, 0, 192}}},
      {"mouseLimitBox inner",
       [] { mouseLimitBox(5, 10, 20, 70); },
       {{7, 0, 72, 552}, {8, 0, 32, 152}}},
      {"mouseSetTextCursor", [] { mouseSetTextCursor(6, 7); }, {{10, 1, 6, 7}}},
      {"mouseSetRatio", [] { mouseSetRatio(8, 16); }, {{15, 0, 8, 16}}},
      {"mouseSetDoubleSpeed", [] { mouseSetDoubleSpeed(64); }, {{19, 0, 0, 64}}},
      {"mouseReset",
       [] {
         std::int16_t p = 0;
         mouseReset(p);
       },
       {{0, 0, 0, 0}}},
      {"mousePressInfo",
       [] {
         std::int16_t a, b, c, d;
         mousePressInfo(a, b, c, d);
       },
       {{5, 0, 0, 0}}},
      {"mouseReleaseInfo",
       [] {
         std::int16_t a, b, c, d;
         mouseReleaseInfo(a, b, c, d);
       },
       {{6, 0, 0, 0}}},
      {"mouseMotion",
       [] {
         std::int16_t h, v;
         mouseMotion(h, v);
       },
       {{11, 0, 0, 0}}},
      {"mousePoll",
       [] {
         std::int16_t r = 7, c = 9, l, rt;
         mousePoll(r, c, l, rt);
       },
       {{3, 0, 9, 7}}},
  };
  for (const auto& c : kCases) {
    Headless pc;
    DriverLog log(pc.machine());
    c.run();
    EXPECT_EQ(log.calls, c.want) << c.name;
  }
}

TEST(MouseOperations, MoveToConvertsTheCallersVariablesToPixelsFirst) {
  Headless pc;
  DriverLog log(pc.machine());
  std::int16_t column = 80, row = 25;
  mouseMoveTo(column, row);
  EXPECT_EQ(column, 632);
  EXPECT_EQ(row, 192);
  EXPECT_EQ(pc.machine().mouse.x(), 632);
  EXPECT_EQ(pc.machine().mouse.y(), 192);
  // (632 - 1) * 8 = 5048 and (192 - 1) * 8 = 1528, so a caller must set its variables afresh
  // before each move.
  mouseMoveTo(column, row);  // the converted values are converted again
  EXPECT_EQ(log.calls, (std::vector<Call>{{4, 0, 632, 192}, {4, 0, 5048, 1528}}));
  EXPECT_EQ(pc.machine().mouse.x(), 639) << "clipped to the driver's limits";
}

TEST(MouseOperations, ResetCountsOnlyATwoButtonAnswerAsPresent) {
  struct Case {
    std::uint16_t ax, bx;
    std::int16_t want;
  };
  // Present means AX is not 0 and BX is exactly 2. Three buttons, or 0xFFFF in BX, count as absent
  // even though a driver answered.
  const Case kCases[] = {
      {0xFFFF, 2, -1}, {0xFFFF, 0xFFFF, 0}, {0xFFFF, 3, 0}, {0, 2, 0}, {1, 2, -1}};
  for (const auto& c : kCases) {
    Headless pc;
    DriverLog log(pc.machine(), [&](Registers& r) {
      r.ax = c.ax;
      r.bx = c.bx;
    });
    std::int16_t present = 0;
    mouseReset(present);
    EXPECT_EQ(present, c.want) << std::hex << "ax " << c.ax << " bx " << c.bx;
    // Serves as a probe: its call reaches the log unless the reset was answered with AX = 0.
    mouseShow();
    EXPECT_EQ(log.calls.size(), c.ax == 0 ? 1u : 2u) << "an AX = 0 answer ends all calls";
  }
  Headless pc;
  std::int16_t present = 0;
  mouseReset(present);
  EXPECT_EQ(present, -1) << "the machine's own driver has two buttons";
}

// The cell is x / 8 + 1, rounded: pixel 4 gives 1.5 and goes up to 2, pixel 12 gives 2.5 and goes
// down to 2.
TEST(MouseOperations, RoundedCellTakesHalvesToEven) {
  EXPECT_EQ(roundedCell(4), 2);
  EXPECT_EQ(roundedCell(12), 2);
  EXPECT_EQ(roundedCell(20), 4);
  EXPECT_EQ(roundedCell(3), 1);
  EXPECT_EQ(roundedCell(632), 80);
  // The counter is an int because a 16-bit one could not go past 32767 to end the loop.
  for (int x = -32768; x <= 32767; ++x) {
    const auto want = static_cast<std::int16_t>(std::nearbyint(x / 8.0 + 1.0));
    ASSERT_EQ(roundedCell(static_cast<std::int16_t>(x)), want) << "pixel " << x;
  }
}

TEST(MouseOperations, PollRoundsRemembersTheButtonWordAndSendsItBack) {
  Headless pc;
  auto& driver = pc.machine().mouse;
  // Bit 0 of the button word is the left button and bit 1 the right, so 3 means both.
  driver.report(79, 24, 3);  // both buttons down on the last cell
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  mousePoll(row, column, left, right);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(column, 80);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(right, -1);
  EXPECT_EQ(mousePollState().buttonWord, 3);

  DriverLog log(pc.machine(), [](Registers& r) {
    r.bx = 2;   // right button only
    r.cx = 4;   // half a cell: rounds to column 2
    r.dx = 12;  // one and a half cells: rounds to row 2
  });
  mousePoll(row, column, left, right);
  // BX carries the button word of the previous poll, CX and DX the cells the caller's variables
  // still held from it.
  EXPECT_EQ(log.calls, (std::vector<Call>{{3, 3, 80, 25}}));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, -1);
  EXPECT_EQ(mousePollState().buttonWord, 2);
}

TEST(MouseOperations, PressAndReleaseCountsComeWithTheLastPosition) {
  Headless pc;
  auto& driver = pc.machine().mouse;
  driver.report(4, 2, 1);
  driver.report(4, 2, 0);
  driver.report(19, 9, 1);  // second press at row 10, column 20, still held
  std::int16_t status = 0, count = 0, column = 0, row = 0;
  mousePressInfo(status, count, column, row);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(column, 20);
  EXPECT_EQ(row, 10);
  // Reading the presses sets their count back to 0 but leaves the releases alone: the query below
  // still finds the one before it and the one that follows.
  mousePressInfo(status, count, column, row);
  EXPECT_EQ(count, 0) << "counted since the last query";

  driver.report(30, 12, 0);
  mouseReleaseInfo(status, count, column, row);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(column, 31);
  EXPECT_EQ(row, 13);
}

TEST(MouseOperations, LimitsClipTheReportedPositionAndMotionCountsMickeys) {
  Headless pc;
  auto& driver = pc.machine().mouse;
  mouseLimitBox(5, 10, 20, 70);
  // Cell 0,0 lies outside the box, so the position is pulled to its nearest corner, column 10, row
  // 5.
  driver.report(0, 0, 0);
  std::int16_t column = 0, row = 0, buttons = 0;
  mouseStatus(column, row, buttons);
  EXPECT_EQ(column, 10);
  EXPECT_EQ(row, 5);
  driver.report(79, 24, 0);
  mouseStatus(column, row, buttons);
  EXPECT_EQ(column, 70);
  EXPECT_EQ(row, 20);

  std::int16_t horizontal = 0, vertical = 0;
  mouseMotion(horizontal, vertical);  // clears the counters
  mouseSetRatio(8, 16);
  // Ten cells are 80 pixels, and at 8 mickeys per 8 pixels that makes 80. Two rows are 16 pixels,
  // and at 16 per 8 that makes 32. Left and up count as negative.
  driver.report(59, 17, 0);  // ten cells left, two rows up from column 70, row 20
  mouseMotion(horizontal, vertical);
  EXPECT_EQ(horizontal, -80);
  EXPECT_EQ(vertical, -32);
  mouseSetDoubleSpeed(32);
  mouseSetTextCursor(0, 7);
  EXPECT_EQ(driver.doubleSpeed(), 32);
  EXPECT_EQ(driver.textCursorType(), 1);
  EXPECT_EQ(driver.textCursorEnd(), 7);
}

TEST(MouseOperations, WithoutADriverResultsAreEmptyAndMoveToStillConverts) {
  // The two ways of having no driver: an empty vector, and one that points to a bare return.
  for (const auto vector : {MachineOptions::MouseVector::Null, MachineOptions::MouseVector::Iret}) {
    HeadlessOptions options;
    options.machine.mouseVector = vector;
    Headless pc(options);
    std::int16_t present = 0;
    mouseReset(present);
    EXPECT_EQ(present, 0);
    // The starting values are not 0, so the test can tell a result that was cleared from one left
    // alone: the buttons are cleared, the position stays.
    std::int16_t row = 7, column = 9, left = 5, right = 5;
    mousePoll(row, column, left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 9);
    std::int16_t status = 9, count = 9, c = 9, r = 9;
    mousePressInfo(status, count, c, r);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 0);
    mouseReleaseInfo(status, count, c, r);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 0);
    std::int16_t h = 9, v = 9;
    mouseMotion(h, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    std::int16_t x = 80, y = 25;
    mouseMoveTo(x, y);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);
    EXPECT_EQ(mousePresence().present, 0);
    // tested is set although no driver was found, which keeps a failed check apart from one not
    // yet made.
    EXPECT_EQ(mousePresence().tested, -1);
  }
}

}  // namespace
}  // namespace torvane::toolkit
