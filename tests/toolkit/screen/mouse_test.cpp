/*
 * Checks the mouse calls and the pointer guards against a headless machine whose interrupt 0x33
 * vector can be null, a bare IRET or a driver. Each call goes through that vector to the machine's
 * mouse, and the tests read the outcome from the arguments, a call counter or the mouse's own
 * state. The verdict on the mouse's presence outlives the call that reached it, so table cases
 * each build a fresh Headless before their first call.
 */
#include "torvane/toolkit/screen/mouse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/pointer_hidden.hpp"

namespace torvane::toolkit {
namespace {

// A driver entry that counts the calls reaching it and lets the machine's driver answer.
platform::FarPtr countingDriver(Machine& m, int& calls) {
  // The entry keeps a reference to the counter, so the counter has to live as long as the vector
  // can still be called.
  return m.installService([&calls](Machine& mm, Registers& r) {
    ++calls;
    mm.mouse.call(r);
  });
}

TEST(MouseGateway, PresenceIsDecidedOnceByTheVectorOrTheFirstAnswer) {
  using Vector = MachineOptions::MouseVector;
  struct Case {
    const char* name;
    Vector vector;
    bool attached;
    std::int16_t firstFunction;
    bool present;
  };
  // The first call's answer decides. Without a mouse, function 0 returns AX 0, which means absent,
  // while function 2 hands its nonzero AX back and so counts as present.
  const Case kCases[] = {
      {"null vector", Vector::Null, true, 0, false},
      {"IRET handler", Vector::Iret, true, 0, false},
      {"driver with a mouse", Vector::Driver, true, 0, true},
      {"driver without a mouse, reset first", Vector::Driver, false, 0, false},
      {"driver without a mouse, hide first", Vector::Driver, false, 2, true},  // AX 2 back
  };
  for (const auto& c : kCases) {
    HeadlessOptions o;
    o.machine.mouseVector = c.vector;
    o.machine.mouseAttached = c.attached;
    Headless pc(o);
    Machine& m = pc.machine();
    int calls = 0;
    // Only the driver cases get the counting entry; null and IRET keep their vector, and their
    // count stays 0.
    if (c.vector == Vector::Driver) m.setVector(0x33, countingDriver(m, calls));
    m.mouse.report(3, 4, 1);  // a held button the driver would report

    std::int16_t ax = c.firstFunction, bx = 0, cx = 0, dx = 0;
    // The result tells whether a driver was called, not whether a mouse exists: it is true for a
    // driver without a mouse too.
    const bool reached = mouseCall(ax, bx, cx, dx);
    EXPECT_EQ(reached, c.vector == Vector::Driver) << c.name;
    EXPECT_EQ(calls, reached ? 1 : 0) << c.name;
    EXPECT_EQ(mousePresence().tested, -1) << c.name;
    EXPECT_EQ(mousePresence().present, c.present ? -1 : 0) << c.name;

    // From now on a working driver is installed; the decision stands.
    int later = 0;
    m.setVector(0x33, countingDriver(m, later));
    // Starting from -1 shows that mouseStatus writes 0 buttons when the mouse is held to be
    // absent, rather than leaving the argument alone.
    std::int16_t column = -1, row = -1, buttons = -1;
    mouseShow();
    mouseHide();
    mouseStatus(column, row, buttons);
    EXPECT_EQ(later, c.present ? 3 : 0) << c.name;
    EXPECT_EQ(buttons, c.present ? 1 : 0) << c.name;
  }
}

TEST(MouseGateway, ArgumentsComeBackFromTheDriverOrStayAsTheyWere) {
  {
    Headless pc;
    // The report is in cells counted from 0, the driver answers in pixels of 8 to a cell: 10 gives
    // 80 and 5 gives 40.
    pc.machine().mouse.report(10, 5, 2);
    std::int16_t ax = 3, bx = 7, cx = 7, dx = 7;
    EXPECT_TRUE(mouseCall(ax, bx, cx, dx));
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(cx, 80);
    EXPECT_EQ(dx, 40);
    std::int16_t reset = 0, count = 0, c2 = 0, d2 = 0;
    EXPECT_TRUE(mouseCall(reset, count, c2, d2));
    EXPECT_EQ(reset, -1);
    EXPECT_EQ(count, 2) << "buttons of the mouse";
  }
  {
    HeadlessOptions o;
    o.machine.mouseVector = MachineOptions::MouseVector::Null;
    Headless pc(o);
    // Three different values, so that a swap would be noticed as well as a write.
    std::int16_t ax = 3, bx = 7, cx = 8, dx = 9;
    EXPECT_FALSE(mouseCall(ax, bx, cx, dx));
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(bx, 7);
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(dx, 9);
  }
}

TEST(MouseGateway, StatusConvertsPixelsToCells) {
  struct Case {
    std::int16_t x, y, column, row;
  };
  // Cells are 8 pixels wide and high and count from 1: x 316 gives 316 / 8 + 1 = 40, and 639 still
  // falls in column 80.
  const Case kCases[] = {
      {632, 192, 80, 25}, {0, 0, 1, 1},       {7, 7, 1, 1},
      {8, 8, 2, 2},       {639, 199, 80, 25}, {316, 96, 40, 13},
  };
  for (const auto& c : kCases) {
    Headless pc;
    std::int16_t ax = 4, bx = 0, cx = c.x, dx = c.y;  // set the pointer's pixel position
    mouseCall(ax, bx, cx, dx);
    std::int16_t column = 0, row = 0, buttons = -1;
    mouseStatus(column, row, buttons);
    EXPECT_EQ(column, c.column) << "x " << c.x;
    EXPECT_EQ(row, c.row) << "y " << c.y;
    EXPECT_EQ(buttons, 0) << "x " << c.x;
  }
}

TEST(MouseGateway, StatusHandsBackTheRawButtonWord) {
  // The values 3 and 7 are several buttons held at once; the bits arrive together, not reduced to
  // one button.
  for (int held : {1, 2, 4, 3, 7}) {
    Headless pc;
    pc.machine().mouse.report(0, 0, static_cast<std::uint8_t>(held));
    std::int16_t column = 0, row = 0, buttons = -1;
    mouseStatus(column, row, buttons);
    EXPECT_EQ(buttons, held);
  }
}

TEST(MouseGateway, ShowAndHideOnlyMoveTheDriversCounter) {
  Headless pc;
  const auto& mouse = pc.machine().mouse;
  mouseShow();
  EXPECT_TRUE(mouse.pointerShown());
  // The counter stands at 0 here. Two hides take it to -2, one show only to -1, and the pointer
  // appears again at 0.
  mouseHide();
  mouseHide();
  mouseShow();
  EXPECT_FALSE(mouse.pointerShown()) << "every hide needs its own show";
  mouseShow();
  EXPECT_TRUE(mouse.pointerShown());
}

TEST(PointerGuards, GiveThePointerBackHoweverTheScopeIsLeft) {
  Headless pc;
  const auto& mouse = pc.machine().mouse;
  mouseShow();
  {
    PointerHidden drawing;
    EXPECT_EQ(mouse.visibility(), -1);
    {
      PointerShown waiting;
      EXPECT_EQ(mouse.visibility(), 0);
    }
    EXPECT_EQ(mouse.visibility(), -1);
  }
  EXPECT_EQ(mouse.visibility(), 0);

  // Unwinding destroys the guards in reverse order, so the counter goes -1, 0, then back through
  // -1 to 0.
  EXPECT_THROW(
      {
        PointerHidden drawing;
        PointerShown waiting;
        throw std::runtime_error("left early");
      },
      std::runtime_error);
  EXPECT_EQ(mouse.visibility(), 0);

  // The cursor starts visible in both halves: an ordinary scope end leaves it off, while
  // keepHidden cancels both the pointer's return and the cursor's hiding.
  console::setCursorVisible(true);
  { PointerHidden drawing(/*hideCursor=*/true); }
  EXPECT_FALSE(pc.cursorVisible());
  EXPECT_EQ(mouse.visibility(), 0);

  console::setCursorVisible(true);
  {
    PointerHidden drawing(/*hideCursor=*/true);
    drawing.keepHidden();
  }
  EXPECT_EQ(mouse.visibility(), -1) << "kept hidden";
  EXPECT_TRUE(pc.cursorVisible()) << "and the cursor left alone";
}

}  // namespace
}  // namespace torvane::toolkit
