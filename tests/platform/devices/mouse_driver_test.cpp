/*
 * Calls the mouse driver as a program would, with the function number in AX, and checks the text
 * pointer and visibility counter it keeps between calls, each test starting from a new driver.
 */
#include "torvane/platform/devices/mouse_driver.hpp"

#include <gtest/gtest.h>

namespace torvane::platform {
namespace {

Registers call(MouseDriver& driver, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
               std::uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  driver.call(r);
  return r;
}

TEST(MouseDriver, TextPointerMasksAreSetByFunctionTenAndRestoredByAReset) {
  MouseDriver driver;
  EXPECT_EQ(driver.textCursorType(), 0);
  EXPECT_EQ(driver.textCursorStart(), 0x77FF) << "screen mask: the cell's colours kept";
  EXPECT_EQ(driver.textCursorEnd(), 0x7700) << "cursor mask: and inverted";
  call(driver, 0x000A, 0, 0x00FF, 0x4E18);
  EXPECT_EQ(driver.textCursorStart(), 0x00FF);
  EXPECT_EQ(driver.textCursorEnd(), 0x4E18);
  call(driver, 0x000A, 1, 6, 7);  // the hardware cursor, scan lines 6 to 7
  EXPECT_EQ(driver.textCursorType(), 1);
  // Shown first, so that the hidden pointer at the end is the reset's doing.
  call(driver, 0x0001);
  EXPECT_EQ(call(driver, 0x0000).ax, 0xFFFF);
  EXPECT_EQ(driver.textCursorType(), 0);
  EXPECT_EQ(driver.textCursorStart(), 0x77FF);
  EXPECT_EQ(driver.textCursorEnd(), 0x7700);
  EXPECT_FALSE(driver.pointerShown()) << "a reset hides the pointer";
}

TEST(MouseDriver, VisibilityCounterShowsAtZeroAndNeverAbove) {
  MouseDriver driver;
  EXPECT_FALSE(driver.pointerShown());
  call(driver, 0x0001);
  call(driver, 0x0001);  // already shown: stays at 0
  EXPECT_EQ(driver.visibility(), 0);
  // One hide must be enough: had the second show counted up to 1, this would only bring the
  // counter to 0 and leave the pointer shown.
  call(driver, 0x0002);
  EXPECT_FALSE(driver.pointerShown());
  call(driver, 0x0001);
  EXPECT_TRUE(driver.pointerShown());
}

}  // namespace
}  // namespace torvane::platform
