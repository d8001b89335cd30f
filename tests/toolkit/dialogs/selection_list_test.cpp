/*
 * Drives the selection dialog on a headless screen and compares cells, attributes and return
 * values with fixed expectations. selectFromList returns only when the dialog closes, so a test
 * first queues clicks, keys and callbacks on a Headless and then makes the call, during which they
 * are played. The callbacks store what they see in locals of the test, which are compared after
 * the call. A script therefore has to end with a step that closes the dialog. The last test needs
 * no script, since drawListBox only draws.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/dialogs/selection_list.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

// items[1..count] = "Eintrag 01" ...; items[0] is not shown.
std::vector<std::string> entries(int count) {
  // Starts with one empty string so that an entry's number is also its index. The two-digit format
  // keeps the number at offset 8, where the paging test reads it.
  std::vector<std::string> items(1);
  for (int i = 1; i <= count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "Eintrag %02d", i);
    items.emplace_back(name);
  }
  return items;
}

// With top row 4 and width 14: list area columns 32..47, entries in columns 34..45 of
// rows 5..15, scroll bar in column 47, OK at row 18 columns 33..38, Abbruch 39..49.
constexpr int kTop = 4, kBar = 47, kButtons = 18;

// The click on row 7 selects entry 3, because entry 1 is on row 5. The letters painted beforehand
// must survive in columns 29 and 53, which shows that the dialog writes no characters beside its
// frame.
TEST(SelectionList, LayoutForTopFourAndWidthFourteen) {
  Headless pc;
  paintPattern(pc.machine());
  std::vector<std::string> rows;
  std::string selectedAttrs, otherAttrs;
  pc.click(7, 40)
      .wait(1)  // past the click delay
      .run([&](Headless& h) {
        for (int r = 3; r <= 20; ++r) rows.push_back(textAt(h, r, 29, 25));
        // textAt takes a start column and a count, but attrsAt takes the first and last column, so
        // 34 and 45 cover 12 cells.
        selectedAttrs = attrsAt(h, 7, 34, 45);
        otherAttrs = attrsAt(h, 6, 34, 45);
      })
      .key(keys::kEnter);
  EXPECT_EQ(selectFromList(entries(30), 30, 14, kTop), 3);

  // Columns 29..53 of rows 3..20: the frame 30..52; its shadow keeps the characters.
  const std::vector<std::string> expected = {
      "c┌─────────────────────┐a", "c│ ┌──────────────↑    │a", "c│ │ Eintrag 01   ▓    │a",
      "c│ │ Eintrag 02   ▓    │a", "c│ │ Eintrag 03   ▓    │a", "c│ │ Eintrag 04   ▓    │a",
      "c│ │ Eintrag 05   ▓    │a", "c│ │ Eintrag 06   ▓    │a", "c│ │ Eintrag 07   ▓    │a",
      "c│ │ Eintrag 08   ▓    │a", "c│ │ Eintrag 09   ▓    │a", "c│ │ Eintrag 10   ▓    │a",
      "c│ │ Eintrag 11   ▓    │a", "c│ └──────────────↓    │a", "c├─────────────────────┤a",
      "c│  < OK >< Abbruch >  │a", "c└─────────────────────┘a", "cdefghijklmnopqrstuvwxyza",
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], expected[i]) << "row " << (3 + i);
  }
  // The selected entry is light grey on black (0x07) over its full width, blanks included; the
  // others are black on light grey (0x70).
  EXPECT_EQ(selectedAttrs, std::string(12, '\x07'));
  EXPECT_EQ(otherAttrs, std::string(12, '\x70'));
}

// One paging script: the steps, and what the top row of the list shows after each.
struct PagingCase {
  const char* name;
  int count;
  std::vector<std::function<void(Headless&)>> steps;
  std::vector<int> firstVisible;  // the entry on row 5 after each step (0: none shown)
  std::int16_t result;            // after Enter
};

// Eleven entries are visible, so with 30 the first visible one can be at most 30 - 11 + 1 = 20.
// Paging moves by 11 and is cut at both ends: 1, 12, then 20 instead of 23, and back 20, 9, then 1
// instead of -2. Scrolling alone selects nothing, so those cases return 0.
TEST(SelectionList, ScrollsAndPagesWithoutPassingTheEnd) {
  // The step captures its values by copy because it runs after the function that made it has
  // returned.
  auto key = [](std::uint16_t w) { return [w](Headless& h) { h.key(w); }; };
  auto click = [](int row, int col) { return [row, col](Headless& h) { h.click(row, col); }; };
  const auto pgDn = key(keys::kPageDown), pgUp = key(keys::kPageUp);
  // The arrows are the end cells of the scroll bar, on rows 4 and 16, and move by one entry. A
  // click on the track between them moves by a page.
  const auto up = click(kTop, kBar), down = click(kTop + 12, kBar);
  const auto upperTrack = click(8, kBar), lowerTrack = click(14, kBar);
  const PagingCase kCases[] = {
      {"count 0", 0, {pgDn, down, click(6, 40)}, {0, 0, 0}, 0},
      {"count 5", 5, {pgDn, down, up, lowerTrack, click(kTop + 8, 40)}, {1, 1, 1, 1, 1}, 5},
      {"count 30, Page Down", 30, {pgDn, pgDn, pgDn}, {12, 20, 20}, 0},
      {"count 30, arrows", 30, {down, down, up, up, up}, {2, 3, 2, 1, 1}, 0},
      {"count 30, track",
       30,
       {lowerTrack, lowerTrack, upperTrack, pgUp, pgUp},
       {12, 20, 9, 1, 1},
       0},
      {"count 30, down arrow stops at the end", 30, {pgDn, pgDn, down}, {12, 20, 20}, 0},
      {"count 30, select after paging", 30, {pgDn, click(kTop + 11, 35)}, {12, 12}, 22},
      {"count 12, last row after scrolling",
       12,
       {click(kTop + 11, 35), down, click(kTop + 11, 35)},
       {1, 2, 2},
       12},
  };
  // In "count 5" the click falls on the eighth list row, below the last entry, and selects entry
  // 5. In "count 12" the same row 15 gives entry 11 before scrolling and 12 after it.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    const auto items = entries(c.count);
    std::vector<int> seen;
    for (const auto& step : c.steps) {
      step(pc);
      pc.wait(1).run([&](Headless& h) {
        const std::string shown = textAt(h, kTop + 1, 34, 12);
        // The prefix is tested first because std::stoi would throw on the blank row of an empty
        // list.
        seen.push_back(shown.rfind("Eintrag ", 0) == 0 ? std::stoi(shown.substr(8, 2)) : 0);
      });
    }
    pc.key(keys::kEnter);
    EXPECT_EQ(selectFromList(items, static_cast<std::int16_t>(c.count), 14, kTop), c.result);
    EXPECT_EQ(seen, c.firstVisible);
    // Shows that the dialog did not close before the script was played to its end.
    EXPECT_TRUE(pc.scriptDone());
  }
}

struct CloseCase {
  const char* name;
  std::function<void(Headless&)> close;
  std::int16_t result;
};

// Entry 3 is selected before each way of closing, so 3 means the selection was accepted and 0 that
// it was dropped. The cases for ignored input finish with Enter: getting 3 shows that the dialog
// was still open and its selection unchanged.
TEST(SelectionList, ClosesWithTheSelectionOrZero) {
  const CloseCase kCases[] = {
      {"Enter", [](Headless& h) { h.key(keys::kEnter); }, 3},
      {"a", [](Headless& h) { h.type("a"); }, 0},
      {"A", [](Headless& h) { h.type("A"); }, 0},
      {"OK, first cell, pressed and released between two polls",
       [](Headless& h) { tap(h, kButtons, 33); }, 3},
      {"OK, last cell", [](Headless& h) { h.click(kButtons, 38); }, 3},
      {"Abbruch", [](Headless& h) { h.click(kButtons, 39); }, 0},
      {"Abbruch, last cell of its area", [](Headless& h) { h.click(kButtons, 48); }, 0},
      {"Abbruch's closing bracket is no button",
       [](Headless& h) { h.click(kButtons, 49).key(keys::kEnter); }, 3},
      {"Escape and other keys are ignored",
       [](Headless& h) { h.key(keys::kEscape).type("x").key(keys::kEnter); }, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    paintPattern(pc.machine());
    mouseShow();
    console::locate(2, 2, 1);
    // Taken after the pointer and cursor calls and before the dialog opens, so it is the exact
    // screen that closing must bring back.
    const auto before = pc.cells();
    pc.click(kTop + 3, 40);  // entry 3
    c.close(pc);
    EXPECT_EQ(selectFromList(entries(30), 30, 14, kTop), c.result);
    EXPECT_EQ(pc.cells(), before);
    EXPECT_TRUE(pc.machine().mouse.pointerShown());
    EXPECT_FALSE(pc.cursorVisible());
    // The colour is left at 0 on 7 when the dialog closes.
    EXPECT_EQ(console::currentForeground(), 0);
    EXPECT_EQ(console::currentBackground(), 7);
  }
}

// The counterpart to the pointer check above: the earlier state is restored, so a pointer that was
// not shown before is not left on the screen.
TEST(SelectionList, HiddenPointerStaysHidden) {
  Headless pc;
  pc.click(kTop + 3, 40).click(kButtons, 35);
  EXPECT_EQ(selectFromList(entries(5), 5, 14, kTop), 3);
  EXPECT_FALSE(pc.machine().mouse.pointerShown());
}

TEST(SelectionList, WidthIsClampedAndEntriesCutOrPadded) {
  struct WidthCase {
    std::int16_t width;
    int frameLeft, bar;
  };
  // Width 10 gives the same columns as 14, and 80 the same as 55, so the width is held within
  // 14..55.
  for (const auto& c :
       {WidthCase{10, 30, 47}, WidthCase{14, 30, 47}, WidthCase{80, 9, 67}, WidthCase{55, 9, 67}}) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    Headless pc;
    std::string topLeft, arrow;
    pc.run([&](Headless& h) {
        topLeft = textAt(h, kTop - 1, c.frameLeft, 1);
        arrow = textAt(h, kTop, c.bar, 1);
      }).key(keys::kEnter);
    selectFromList(entries(3), 3, c.width, kTop);
    EXPECT_EQ(topLeft, "┌");
    EXPECT_EQ(arrow, "↑");
  }

  Headless pc;
  std::vector<std::string> items = {"", "ABCDEFGHIJKLMNOPQRST", "x"};
  // Twelve entries are one more than the list shows, so a single click on the down arrow puts "x"
  // on the row that held the long entry.
  for (int i = 3; i <= 12; ++i) items.push_back("y");
  std::string longFirst, shortFirst;
  pc.run([&](Headless& h) { longFirst = textAt(h, kTop + 1, 34, 13); });
  pc.click(kTop + 12, kBar)
      .wait(1)
      .run([&](Headless& h) { shortFirst = textAt(h, kTop + 1, 34, 13); })
      .type("a");
  EXPECT_EQ(selectFromList(items, 12, 14, kTop), 0);
  EXPECT_EQ(longFirst, "ABCDEFGHIJKL ");   // cut to width - 2
  EXPECT_EQ(shortFirst, "x            ");  // padded: nothing of the longer one is left
}

// The list holds only indices 0 and 1 while the count is 4. Entry 2 has no string, yet it can be
// selected and is drawn as blanks.
TEST(SelectionList, ItemsShorterThanCountShowAsEmpty) {
  Headless pc;
  std::string row;
  pc.click(kTop + 2, 40)
      .wait(1)
      .run([&](Headless& h) { row = textAt(h, kTop + 2, 34, 12); })
      .key(keys::kEnter);
  EXPECT_EQ(selectFromList(entries(1), 4, 14, kTop), 2);
  EXPECT_EQ(row, std::string(12, ' '));
}

// The arguments are top row, bottom row, left column and right column. The scroll bar takes the
// right column, 16, and its arrows replace the corners there.
TEST(ListBox, DrawsTheAreaWithItsScrollBar) {
  Headless pc;
  console::setColor(0, 7);
  drawListBox(3, 6, 10, 16);
  expectTextAt(pc, 3, 10, "┌─────↑");
  expectTextAt(pc, 4, 10, "│     ▓");
  expectTextAt(pc, 5, 10, "│     ▓");
  expectTextAt(pc, 6, 10, "└─────↓");
  EXPECT_EQ(attrsAt(pc, 4, 10, 16), std::string(7, '\x70'));
  EXPECT_FALSE(pc.cursorVisible());
}

}  // namespace
}  // namespace torvane::toolkit
