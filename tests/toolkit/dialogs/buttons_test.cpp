/*
 * Draws buttons on a headless screen and compares characters, attributes, cursor and pointer state
 * with what each kind and state should give. The first tests pass label, position and kind
 * directly. The StoredButtons tests first write a button file into a temporary directory and then
 * draw or erase by record number, so the file has to exist before the call. Most tests paint a
 * pattern first, which makes a stray write visible, and several end by checking that the file
 * number is free again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/mouse_calls.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/dialogs/buttons.hpp"
#include "torvane/toolkit/dialogs/records.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

// In an attribute byte the high digit is the background and the low digit the foreground: 0x70 is
// colour 0 on 7, 0x7F is 15 on 7. 0x1E is what paintPattern leaves, so it marks a cell that was
// not touched.
constexpr char kGrey = '\x70', kBright = '\x7F', kPattern = '\x1E';

struct LookCase {
  // State 1 alone changes the look: the cases with 5 and -1 expect the same as 0.
  std::int16_t kind, state;
  std::string text;   // from column 10 on; empty: nothing drawn
  std::string attrs;
};

// "Go" takes six cells in each of the three known kinds, columns 10 to 15, so one range serves the
// whole table. Kinds 0 and 4 stand for values just outside the known ones and must leave the
// pattern as it was.
TEST(Buttons, LookFollowsKindAndState) {
  const std::string plainPush(6, kGrey);
  const LookCase kCases[] = {
      {1, 0, "< Go >", plainPush},
      {1, 1, "< Go >", std::string(2, kBright) + std::string(2, kGrey) + std::string(2, kBright)},
      {1, 5, "< Go >", plainPush},
      {2, 0, "[ ] Go", plainPush},
      {2, 1, "[X] Go", plainPush},
      {2, -1, "[ ] Go", plainPush},
      {3, 0, "( ) Go", plainPush},
      {3, 1, "(♦) Go", plainPush},
      {0, 1, "", ""},
      {4, 0, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " state " + std::to_string(c.state));
    Headless pc;
    paintPattern(pc.machine());
    // Has to be read before drawing, as it is the expected text for the kinds that draw nothing.
    const std::string untouched = textAt(pc, 5, 10, 6);
    drawButtonState("Go", 5, 10, c.kind, c.state);
    if (c.text.empty()) {
      expectTextAt(pc, 5, 10, untouched);
      EXPECT_EQ(attrsAt(pc, 5, 10, 15), std::string(6, kPattern));
      continue;
    }
    expectTextAt(pc, 5, 10, c.text);
    EXPECT_EQ(attrsAt(pc, 5, 10, 15), c.attrs);
    // Columns 9 and 16 are the neighbours of the six cells; a button drawn too wide or shifted
    // would change one of them.
    EXPECT_EQ(pc.attrAt(5, 9), kPattern);
    EXPECT_EQ(pc.attrAt(5, 16), kPattern);
    EXPECT_EQ(console::currentForeground(), 0);
    EXPECT_EQ(console::currentBackground(), 7);
    EXPECT_FALSE(pc.cursorVisible());
    if (c.state != 1) {  // drawButton is the plain look
      Headless other;
      drawButton("Go", 5, 10, c.kind);
      expectTextAt(other, 5, 10, c.text);
    }
  }
}

// A redraw has to overwrite the mark as well as set it. The option button goes from 1 back to 0,
// so a look that skipped the blank between the brackets would leave the old mark standing.
TEST(Buttons, StateTogglesOnTheSameCells) {
  Headless pc;
  drawButtonState("Ton", 3, 5, button_kind::kCheck, 0);
  expectTextAt(pc, 3, 5, "[ ] Ton");
  drawButtonState("Ton", 3, 5, button_kind::kCheck, 1);
  expectTextAt(pc, 3, 5, "[X] Ton");
  drawButtonState("Bild", 4, 5, button_kind::kOption, 1);
  expectTextAt(pc, 4, 5, "(♦) Bild");
  drawButtonState("Bild", 4, 5, button_kind::kOption, 0);
  expectTextAt(pc, 4, 5, "( ) Bild");
}

TEST(Buttons, UnknownKindWithAStateLeavesTheCursorAlone) {
  Headless pc;
  // Shows the cursor at a known place, so that hiding or moving it would be noticed.
  console::locate(7, 7, 1);
  drawButtonState("Go", 5, 10, 0, 1);
  EXPECT_TRUE(pc.cursorVisible());
  EXPECT_EQ(pc.cursorRow(), 7);
  EXPECT_EQ(pc.cursorColumn(), 7);
  drawButton("Go", 5, 10, 0);  // without a state, the cursor is still hidden
  EXPECT_FALSE(pc.cursorVisible());
}

// Each drawing hides the pointer once around its writes and shows it again.
TEST(Buttons, HideThePointerOnceAroundTheirWrites) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"drawButtonState", [] { drawButtonState("Go", 5, 10, 1, 1); }},
      {"drawButton", [] { drawButton("Go", 6, 10, 9); }},
  };
  for (const auto& [name, draw] : cases) {
    Headless pc;
    // Comes before the recorder is set up, so that this call is not among the recorded ones. The
    // list {2, 1} is then the hide and the show made by the drawing itself.
    mouseShow();
    test_support::MouseCalls calls(pc.machine());
    draw();
    EXPECT_EQ(calls.functions, (std::vector<int>{2, 1})) << name;
    EXPECT_TRUE(pc.machine().mouse.pointerShown()) << name;
  }
}

TEST(Buttons, ButtonOnTheLastRowDoesNotScroll) {
  Headless pc;
  paintPattern(pc.machine());
  // A scroll would move row 2 into row 1, so comparing the top row is enough to notice one.
  const std::string top = pc.row(1);
  drawButton("Ende", 25, 1, button_kind::kPush);
  EXPECT_EQ(pc.row(1), top);
  expectTextAt(pc, 25, 1, "< Ende >");
}

// A button file in a directory of the test's own.
class StoredButtons : public ::testing::Test {
 protected:
  // Records lie end to end without a header, so record n starts at byte 22 * (n - 1). The extra
  // bytes make an incomplete record at the end.
  void write(const std::vector<ButtonRecord>& records, std::size_t extraBytes = 0) {
    std::string bytes;
    for (const auto& r : records) bytes += encodeButtonRecord(r);
    bytes += std::string(extraBytes, 'z');
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before a button is drawn. Opening it this way also replaces an earlier file.
    std::ofstream(dir_.path() / "einknopf.dat", std::ios::binary) << bytes;
  }
  // Number 253 is free again: opening it raises nothing.
  void expectFileClosed() {
    console::openFile("probe.dat", console::FileMode::Random, kButtonFileNumber, 22);
    console::closeFile(kButtonFileNumber);
  }

  // Declared before the machine, so that the directory is set up first and outlives it.
  TempWorkDir dir_;
  Headless pc_;
};

// A stored label keeps its full 14 characters, so a push button is 2 + 14 + 2 = 18 cells wide and
// a check or option button 4 + 14 = 18.
TEST_F(StoredButtons, DrawWithTheLabelsPadding) {
  write({{0, "Starten", 5, 10, button_kind::kPush},
         {7, "Ton", 6, 10, button_kind::kCheck},
         {0, "Bild", 7, 10, button_kind::kOption}});
  paintPattern(pc_.machine());
  drawStoredButton(1);
  expectTextAt(pc_, 5, 10, "< Starten        >");
  EXPECT_EQ(attrsAt(pc_, 5, 10, 27), std::string(18, kGrey));
  drawStoredButtonState(1, 1);
  EXPECT_EQ(attrsAt(pc_, 5, 10, 27),
            std::string(2, kBright) + std::string(14, kGrey) + std::string(2, kBright));
  drawStoredButtonState(2, 1);
  expectTextAt(pc_, 6, 10, "[X] Ton           ");
  drawStoredButton(3);
  expectTextAt(pc_, 7, 10, "( ) Bild          ");
  EXPECT_FALSE(pc_.cursorVisible());
  expectFileClosed();
}

// Eighteen cells from column 10 end at column 27. The pattern repeats a to z along the row, so
// column 9 must still hold 'i' and column 28, two past the 26 letters, 'b'.
TEST_F(StoredButtons, EraseBlanksExactlyEighteenCells) {
  write({{0, "Starten", 5, 10, button_kind::kPush}, {0, "Egal", 6, 10, 7}});
  paintPattern(pc_.machine());
  drawStoredButton(1);
  eraseStoredButton(1);
  expectTextAt(pc_, 5, 10, std::string(18, ' '));
  EXPECT_EQ(attrsAt(pc_, 5, 10, 27), std::string(18, kGrey));
  EXPECT_EQ(pc_.charAt(5, 9), 'i');
  EXPECT_EQ(pc_.charAt(5, 28), 'b');
  EXPECT_EQ(pc_.attrAt(5, 28), kPattern);
  eraseStoredButton(2);  // whatever the kind
  expectTextAt(pc_, 6, 10, std::string(18, ' '));
  EXPECT_FALSE(pc_.cursorVisible());
}

TEST_F(StoredButtons, EmptyFileOrRecordPastTheEndDrawsNothing) {
  // That makes 32 bytes, while record 3 would start at byte 44.
  write({{0, "Starten", 5, 10, button_kind::kPush}}, 10);  // one record and 10 stray bytes
  paintPattern(pc_.machine());
  const auto before = pc_.cells();
  drawStoredButton(3);  // past the end: reads as NUL bytes, kind 0
  EXPECT_EQ(pc_.cells(), before);
  write({});
  drawStoredButtonState(1, 1);
  EXPECT_EQ(pc_.cells(), before);
  expectFileClosed();
}

TEST_F(StoredButtons, FailingOpenReachesTheCallerAndFreesTheNumber) {
  // A directory of that name makes the open fail with error 75 before a record is read.
  std::filesystem::create_directory(dir_.path() / "einknopf.dat");  // not a file
  paintPattern(pc_.machine());
  const auto before = pc_.cells();
  int seen = 0;
  console::ErrorScope scope([&] {
    seen = console::number(console::errorNumber());
    return console::Resolution::Leave;
  });
  // The handler answers Leave, so drawStoredButton is abandoned at the error and run reports true.
  EXPECT_TRUE(scope.run([] { drawStoredButton(1); }));
  EXPECT_EQ(seen, 75);
  EXPECT_EQ(pc_.cells(), before);
  expectFileClosed();
}

}  // namespace
}  // namespace torvane::toolkit
