/*
 * Puts the screen saver through scripted sessions on a headless machine. Keys, clicks, waits and
 * probe lambdas are queued first, then runScreenSaver or readEvent is called, and the queued steps
 * play out while that call waits. A probe runs in mid-session and reads the screen through
 * findBox, which tells where the box is and whether the rest is blank. Order matters: a probe
 * queued after the key that ends the saver sees the restored screen instead of a box.
 */
#include "torvane/toolkit/input/screen_saver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/input/event_reader.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

std::uint16_t ch(char c) { return platform::charKey(static_cast<std::uint8_t>(c)); }

// What one box step shows: where the box is and its colours.
struct Box {
  // top stays 0 when no box was found, since screen rows count from 1; the colours then stay -1.
  int top = 0, left = 0, foreground = -1, background = -1;
  bool alone = false;  // the three box lines in one attribute, every other cell blank 07
};

Box findBox(const Headless& pc) {
  Box b;
  for (int r = 1; r <= 25 && b.top == 0; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (pc.charAt(r, c) == 0xDA) {
        b.top = r;
        b.left = c;
        break;
      }
    }
  }
  if (b.top == 0) return b;
  const int attr = pc.attrAt(b.top, b.left);
  b.foreground = attr & 15;
  b.background = attr >> 4;
  // The conversion to code page 437 makes each line exactly 20 bytes, one per cell, so a column
  // offset can index it directly.
  const std::string lines[] = {"┌──────────────────┐"_cp437, "│ Taste drücken... │"_cp437,
                               "└──────────────────┘"_cp437};
  b.alone = true;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // For a box at row 5, column 10, the cell at row 6, column 12 has i = 1 and j = 2, which
      // must hold the T of Taste.
      const int i = r - b.top, j = c - b.left;
      const bool inBox = i >= 0 && i < 3 && j >= 0 && j < 20;
      const auto wantChar = inBox ? static_cast<std::uint8_t>(lines[i][static_cast<std::size_t>(j)])
                                  : std::uint8_t{' '};
      const int wantAttr = inBox ? attr : 0x07;
      if (pc.charAt(r, c) != wantChar || pc.attrAt(r, c) != wantAttr) b.alone = false;
    }
  }
  return b;
}

TEST(ScreenSaver, BoxesStayInRangeWithDifferentColours) {
  Headless pc;
  int boxes = 0;
  Box low{99, 99, 99, 99}, high{};
  // The half second puts the probes midway between two changes of the box, which come once a
  // second.
  pc.wait(0.5);
  for (int step = 0; step < 400; ++step) {
    pc.run([&](Headless& h) {
      const Box b = findBox(h);
      ++boxes;
      EXPECT_TRUE(b.alone) << "step " << boxes << ": the box alone on a blank screen";
      EXPECT_NE(b.foreground, b.background) << "step " << boxes;
      low = {std::min(low.top, b.top), std::min(low.left, b.left),
             std::min(low.foreground, b.foreground), std::min(low.background, b.background)};
      high = {std::max(high.top, b.top), std::max(high.left, b.left),
              std::max(high.foreground, b.foreground), std::max(high.background, b.background)};
    });
    pc.wait(1);
  }
  pc.key(ch('x'));
  runScreenSaver();
  EXPECT_EQ(boxes, 400);
  // The limits are tested for equality, so the draws must also reach both ends. A box at row 15,
  // column 50 ends at row 17, column 69, still inside the screen.
  EXPECT_EQ(low.top, 1);
  EXPECT_EQ(high.top, 15);
  EXPECT_EQ(low.left, 1);
  EXPECT_EQ(high.left, 50);
  EXPECT_EQ(low.background, 1);
  EXPECT_EQ(high.background, 7);
  EXPECT_EQ(low.foreground, 1);
  EXPECT_EQ(high.foreground, 15);
}

TEST(ScreenSaver, BoxFollowsTheClockSeededDraws) {
  // Box k of a run that starts at 1000.00 seconds is seeded with 1000 + k. Among the first
  // boxes there are some whose first two draws give the same colour.
  struct Expected {
    int k;
    Box box;
    bool equalDraws;
  };
  std::vector<Expected> wanted;
  {
    Headless scratch;
    for (int k = 0; k < 200; ++k) {
      console::randomize(1000.0 + k);
      const auto draw = [](int n) {
        // Turns a random number from 0 up to but not including 1 into 1..n: with n = 15, 0.5 gives
        // floor(7.5) + 1 = 8.
        return static_cast<int>(std::floor(n * console::randomNumber())) + 1;
      };
      Box b;
      // The draws share one sequence, so their order is part of the expectation: foreground,
      // background, row, column. Equal colours take no extra draw; 4 on 4 becomes 5 on 4.
      b.foreground = draw(15);
      b.background = draw(7);
      const bool equal = b.foreground == b.background;
      if (equal) ++b.foreground;
      b.top = draw(15);
      b.left = draw(50);
      // Keeps the first box and up to three more whose colours collided.
      if (k == 0 || (equal && wanted.size() < 4)) wanted.push_back({k, b, equal});
    }
  }
  ASSERT_GE(wanted.size(), 2u) << "no equal colours among 200 seeds";

  HeadlessOptions o;
  o.startSeconds = 1000.0;
  Headless pc(o);
  std::vector<Box> seen(wanted.size());
  double at = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Waits are relative to the previous step, so the time already spent is taken off. i is
    // captured by value because the probes run after this loop has ended.
    pc.wait(wanted[i].k + 0.5 - at).run([&seen, i](Headless& h) { seen[i] = findBox(h); });
    at = wanted[i].k + 0.5;
  }
  pc.key(ch('x'));
  runScreenSaver();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto& w = wanted[i];
    EXPECT_EQ(seen[i].foreground, w.box.foreground) << "box " << w.k << " equal " << w.equalDraws;
    EXPECT_EQ(seen[i].background, w.box.background) << "box " << w.k;
    EXPECT_EQ(seen[i].top, w.box.top) << "box " << w.k;
    EXPECT_EQ(seen[i].left, w.box.left) << "box " << w.k;
  }
}

TEST(ScreenSaver, KeyGivesBackEveryCellAndLeavesTheCursorHidden) {
  Headless pc;
  paintDistinctCells(pc.machine());
  mouseShow();
  const auto before = pc.cells();
  bool boxShown = false;
  int pointerWhileShowing = 0;
  pc.wait(3.5).run([&](Headless& h) {
    boxShown = findBox(h).alone;
    pointerWhileShowing = h.machine().mouse.visibility();
  });
  pc.key(ch('x'));
  pc.key(ch('y'));
  runScreenSaver();
  EXPECT_TRUE(boxShown);
  EXPECT_LT(pointerWhileShowing, 0) << "the pointer is hidden while the box shows";
  EXPECT_EQ(pc.cells(), before);
  EXPECT_FALSE(pc.cursorVisible());
  EXPECT_EQ(pc.machine().mouse.visibility(), 0) << "the pointer is back";
  EXPECT_EQ(console::currentForeground(), 7);
  EXPECT_EQ(console::currentBackground(), 0);
  EXPECT_EQ(console::readKey(), "y") << "x ended it and was dropped; y, typed after it, waits";
  EXPECT_EQ(console::readKey(), "");
}

TEST(ScreenSaver, KeyWaitingAtTheStartEndsItBeforeAnyBox) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  // Delivered straight to the keyboard instead of being queued, so the key is already waiting when
  // the saver starts.
  platform::deliver(pc.machine(), KeyEvent{ch('k')});
  runScreenSaver();
  EXPECT_EQ(pc.cells(), before);
  EXPECT_EQ(pc.idleCalls(), 0u) << "no box was shown, so nothing was waited for";
  EXPECT_EQ(pc.elapsed_ms(), 0);
  EXPECT_FALSE(pc.machine().keyboard.waiting()) << "the key is gone";
}

TEST(ScreenSaver, FortyThreeLineScreenComesBackWhole) {
  Headless pc;
  console::setScreenSize(80, 43);
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  // 43 rows of 80 cells, each a character byte and an attribute byte.
  ASSERT_EQ(before.size(), 43u * 160);
  pc.wait(1.5).key(ch('k'));
  runScreenSaver();
  EXPECT_EQ(pc.cells(), before);
}

TEST(ScreenSaver, ClicksDoNotEndItNorReachTheCallerAfterwards) {
  Headless pc;
  paintDistinctCells(pc.machine());
  const auto before = pc.cells();
  bool showingAfterClicks = false;
  // After 121 seconds without input readEvent has started the saver, so both clicks land on it; x
  // then ends it and y is the key readEvent returns.
  pc.wait(121);
  pc.click(5, 5);
  pc.wait(1).click(20, 60, 2);
  pc.wait(1.5).run([&](Headless& h) { showingAfterClicks = findBox(h).alone; });
  pc.key(ch('x'));
  pc.key(ch('y'));
  std::int16_t key = -1, column = -1, row = -1, buttons = -1;
  readEvent(key, column, row, buttons, 30);
  EXPECT_TRUE(showingAfterClicks);
  EXPECT_EQ(key, 'y');
  EXPECT_EQ(buttons, -1) << "the clicks on the screen saver are no events";
  EXPECT_EQ(pc.cells(), before);
}

TEST(ScreenSaver, StartsInsideReadEventAfter120IdleSeconds) {
  // The second case starts just before midnight, where the clock falls back to 0.
  for (double start : {12 * 3600.0, 86400.0 - 50}) {
    HeadlessOptions o;
    o.startSeconds = start;
    Headless pc(o);
    paintDistinctCells(pc.machine());
    console::locate(12, 34, 1);
    const auto before = pc.cells();
    Box at119, at121;
    int cursorRow = 0, cursorColumn = 0;
    bool cursorVisible = false;
    pc.wait(119).run([&](Headless& h) { at119 = findBox(h); });
    pc.wait(2).run([&](Headless& h) { at121 = findBox(h); });
    pc.key(ch('x'));
    // Runs after x has ended the saver and before Enter lets readEvent return, so it sees the
    // state the saver itself leaves.
    pc.run([&](Headless& h) {
      EXPECT_EQ(h.cells(), before) << "start " << start;
      cursorRow = h.cursorRow();
      cursorColumn = h.cursorColumn();
      cursorVisible = h.cursorVisible();
    });
    pc.key(keys::kEnter);
    std::int16_t key = -1, column = -1, row = -1, buttons = -1;
    readEvent(key, column, row, buttons, 30);
    EXPECT_EQ(at119.top, 0) << "start " << start << ": not yet after 119 seconds";
    EXPECT_TRUE(at121.alone) << "start " << start << ": showing after 121 seconds";
    EXPECT_EQ(key, 399) << "start " << start << ": the key that ended it is not reported";
    EXPECT_EQ(cursorRow, 12) << "start " << start;
    EXPECT_EQ(cursorColumn, 34) << "start " << start;
    EXPECT_TRUE(cursorVisible) << "start " << start;
  }
}

}  // namespace
}  // namespace torvane::toolkit
