/*
 * Checks the message box at two levels. The layout tests call the functions that work out size,
 * button positions, click areas and hot letters, and need no screen. The other tests run
 * messageBox or drawShadowBox on a headless machine: input and screen checks are queued first,
 * because messageBox blocks until it is answered and removes the box before it returns. Expected
 * columns in both groups follow from the same layout rules, so a change to a width or a button
 * position has to be carried through both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/dialogs/message_box_layout.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

// A button as it should stand on the screen; the column is that of its opening bracket.
struct Button {
  int column;
  std::string face;
};

struct GeometryCase {
  const char* name;
  std::int16_t row, col;
  std::string text, label1, label2, label3;
  int top, left, bottom, right;  // the box as drawn
  std::vector<Button> buttons;
};

// The box's right column is left + text width + 4 and its bottom row is top + number of lines + 3.
// For "Weiter?" with "Ja" and "Nein" at row 5, column 10, the text width is 28, which gives column
// 42 and row 9.
TEST(MessageBox, GeometryFollowsTextAndLabels) {
  // clang-format off
  const GeometryCase kCases[] = {
      // Empty text: W = B + 10, so one "OK" button gives a box 29 wide, no labels 27.
      {"empty text, OK",            5, 10, "",        "OK", "",     "",        5, 10, 9, 38, {{12, "< OK >"}}},
      {"all labels empty",          5, 10, "",        "",   "",     "",        5, 10, 9, 36, {{12, "< OK >"}}},
      {"two buttons",               5, 10, "Weiter?", "Ja", "Nein", "",        5, 10, 9, 42,
       {{12, "< Ja >"}, {22, "< Nein >"}}},
      {"text wider than buttons",   4,  3, "Eine lange Zeile mit vielen Zeichen darin",
                                                      "Ja", "Nein", "Abbruch", 4,  3, 8, 48,
       {{5, "< Ja >"}, {21, "< Nein >"}, {36, "< Abbruch >"}}},
      {"button 3 without button 2", 5, 10, "Weiter?", "Ja", "",     "Abbruch", 5, 10, 9, 45,
       {{12, "< Ja >"}, {33, "< Abbruch >"}}},
      {"empty pieces are lines",    3, 10, "a||b|",   "OK", "",     "",        3, 10, 10, 38, {{12, "< OK >"}}},
      {"row 1 moves the box down",  1, 10, "x",       "OK", "",     "",        2, 10, 6, 38, {{12, "< OK >"}}},
      {"right border stops at 77",  5, 60, "x",       "OK", "",     "",        5, 60, 9, 77, {{62, "< OK >"}}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    // The corners and buttons are read while the box waits for input; after the call these cells
    // hold the old screen again.
    pc.run([&](Headless& h) {
        expectTextAt(h, c.top, c.left, "┌");
        expectTextAt(h, c.top, c.right, "┐");
        expectTextAt(h, c.bottom, c.left, "└");
        expectTextAt(h, c.bottom, c.right, "┘");
        expectTextAt(h, c.bottom - 2, c.left, "├");  // the separator above the buttons
        for (const auto& b : c.buttons) expectTextAt(h, c.bottom - 1, b.column, b.face);
      }).key(keys::kEnter);
    // Starts at 0, which is no button number, so the 1 below must come from the call. Enter alone
    // picks the first button, which has the focus at the start.
    std::int16_t choice = 0;
    messageBox(c.row, c.col, c.text, c.label1, c.label2, c.label3, choice);
    EXPECT_EQ(choice, 1);
  }
}

// B is 12 plus the lengths of the three labels, so 14 for "OK". A longest line shorter than B
// widens the text area to B + 10; otherwise the line's own length counts. Thus 13 characters give
// 24, but 14 give just 14.
TEST(MessageBoxLayout, ShapeFollowsLinesAndLabels) {
  struct Case {
    const char* name;
    int row, col;
    std::string text;
    MessageLabels labels;
    std::vector<std::string> lines;
    int textWidth, bottom, right;
  };
  // clang-format off
  const Case kCases[] = {
      {"empty text: B + 10",      5, 10, "",          {"OK", "", ""},  {""},              24,  9, 38},
      {"no labels: B is 12",      5, 10, "",          {"", "", ""},    {""},              22,  9, 36},
      {"empty pieces are lines",  3, 10, "a||b|",     {"OK", "", ""},  {"a", "", "b", ""}, 24, 10, 38},
      {"longest line = B",        5, 10, "14 characters", {"OK", "", ""}, {"14 characters"}, 24, 9, 38},
      {"longest line = B exactly",5, 10, "fourteen chars", {"OK", "", ""}, {"fourteen chars"}, 14, 9, 28},
      {"text wider than buttons", 4,  3, "Eine lange Zeile mit vielen Zeichen darin",
                                  {"Ja", "Nein", "Abbruch"}, {"Eine lange Zeile mit vielen Zeichen darin"},
                                                                                           41,  8, 48},
      {"right border at 77",      5, 60, "x",         {"OK", "", ""},  {"x"},             24,  9, 77},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A trailing bar still opens a new line: "a||b|" is four lines, so the bottom row is 3 + 4 + 3
    // = 10. The right border is capped: 60 + 24 + 4 would be 88, and 77 is used.
    const MessageBoxShape shape = shapeMessageBox(c.row, c.col, c.text, c.labels);
    EXPECT_EQ(shape.lines, c.lines);
    EXPECT_EQ((std::vector<int>{shape.textWidth, shape.bottom, shape.right}),
              (std::vector<int>{c.textWidth, c.bottom, c.right}));
  }
}

// The button row of a box at column 10, worked out from the labels alone.
TEST(MessageBoxLayout, ButtonsFromLabels) {
  // What one button slot should hold. A slot that is not shown still has a face and columns, and
  // these are compared too.
  struct Want {
    bool shown;
    std::string face;
    // The hot letter is the upper-cased first character of the label, or -1 when the label is
    // empty. The two click columns are both inside the area.
    int hotLetter, column, clickFirst, clickLast;
  };
  struct Case {
    const char* name;
    MessageLabels labels;
    // These have to fit each other as they would in a real box at column 10: right is 10 + text
    // width + 4, for example 28 and 42.
    int textWidth, right;
    std::array<Want, 3> buttons;
  };
  // clang-format off
  const Case kCases[] = {
      {"Ja, Nein", {"Ja", "Nein", ""}, 28, 42, {{
          {true,  "< Ja >",   'J', 12, 12, 17},     // button 1's area takes in its ">"
          {true,  "< Nein >", 'N', 22, 22, 28},     // centred; the area stops short of ">"
          {false, "<  >",     -1,  37, 37, 39}}}},
      {"empty label1 is OK without a hot letter", {"", "", ""}, 22, 36, {{
          {true,  "< OK >",   -1,  12, 12, 17},     // the area covers the "OK" shown
          {false, "<  >",     -1,  21, 21, 23},
          {false, "<  >",     -1,  31, 31, 33}}}},
      {"button 3 without button 2", {"Ja", "", "Abbruch"}, 31, 45, {{
          {true,  "< Ja >",      'J', 12, 12, 17},
          {false, "<  >",        -1,  25, 25, 27},
          {true,  "< Abbruch >", 'A', 33, 33, 42}}}},  // ends two columns left of the border
      {"only a..z are upper-cased", {"ja", "\x9A" "ber", "\x84ndern"}, 34, 48, {{
          {true,  "< ja >",          'J',  12, 12, 17},
          {true,  "< \x9A" "ber >",   0x9A, 25, 25, 31},  // Ü stays Ü
          {true,  "< \x84ndern >",    0x84, 37, 37, 45}}}},  // ä is not made Ä
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Button 1 starts two columns right of the border. Button 2 is centred in the text area: 12 +
    // (28 - 8) / 2 = 22 for "< Nein >". Button 3 ends two columns before the right border: "<
    // Abbruch >" takes 11 cells, so with the border at 45 it runs from 33 to 43.
    const MessageButtons buttons = layoutMessageButtons(10, c.textWidth, c.right, c.labels);
    for (std::size_t i = 0; i < 3; ++i) {
      const Want& w = c.buttons[i];
      const MessageButton& b = buttons[i];
      EXPECT_EQ(b.shown, w.shown) << "button " << i + 1;
      EXPECT_EQ(b.face, w.face) << "button " << i + 1;
      EXPECT_EQ((std::vector<int>{b.hotLetter, b.column, b.clickFirst, b.clickLast}),
                (std::vector<int>{w.hotLetter, w.column, w.clickFirst, w.clickLast}))
          << "button " << i + 1;
    }
  }
}

TEST(MessageBoxLayout, ClicksAndKeysFindTheirButton) {
  const MessageButtons jaNein = layoutMessageButtons(10, 28, 42, {"Ja", "Nein", ""});
  // "Nein" and "Nochmal" give 12 + 4 + 7 + 10 = 33 as text width and 10 + 33 + 4 = 47 as right
  // border.
  const MessageButtons twoN = layoutMessageButtons(10, 33, 47, {"Nein", "Nochmal", ""});
  struct Case {
    const MessageButtons* buttons;
    // Holds a screen column in the click table and a key code in the key table. The expected
    // button is 0 when nothing is hit.
    int column;
    int button;
  };
  // The cases sit on both edges of each area: 11 and 18 are just outside button 1, 29 is the
  // closing bracket of button 2, which does not count as a hit.
  const Case kClicks[] = {
      {&jaNein, 11, 0}, {&jaNein, 12, 1}, {&jaNein, 17, 1}, {&jaNein, 18, 0}, {&jaNein, 22, 2},
      {&jaNein, 28, 2}, {&jaNein, 29, 0}, {&jaNein, 37, 0},  // button 3 is not shown
  };
  for (const auto& c : kClicks) {
    EXPECT_EQ(messageButtonAt(*c.buttons, c.column), c.button) << "column " << c.column;
  }
  const Case kKeys[] = {
      {&jaNein, 'j', 1}, {&jaNein, 'J', 1}, {&jaNein, 'n', 2}, {&jaNein, 'x', 0},
      {&jaNein, 399, 0}, {&jaNein, 322, 0}, {&twoN, 'n', 1},  // the lower number wins
  };
  for (const auto& c : kKeys) {
    EXPECT_EQ(messageButtonForKey(*c.buttons, static_cast<std::int16_t>(c.column)), c.button)
        << "key " << c.column;
  }
}

// Two text lines put the bottom border on row 5 + 2 + 3 = 10, so rows 5 to 11 take in the whole
// box and the shadow row under it.
TEST(MessageBox, DrawsCentredLinesFocusAndShadow) {
  Headless pc;
  paintPattern(pc.machine());
  std::vector<std::string> text, attrs;
  pc.run([&](Headless& h) {
      for (int r = 5; r <= 11; ++r) {
        text.push_back(h.row(r));
        attrs.push_back(h.attrs(r));
      }
    }).type("n");
  std::int16_t choice = 0;
  messageBox(5, 10, "Weiter?|Sicher", "Ja", "Nein", "", choice);
  EXPECT_EQ(choice, 2);

  // A line starts at column 12 + (28 - length) / 2, rounded down: "Weiter?" at 22 and "Sicher" at
  // 23. An odd remainder therefore leaves the extra blank on the right.
  const std::vector<std::string> expected = {
      "abcdefghi┌───────────────────────────────┐qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghi│           Weiter?             │qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghi│            Sicher             │qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghi├───────────────────────────────┤qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghi│ < Ja >    < Nein >            │qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghi└───────────────────────────────┘qrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab",
  };
  EXPECT_EQ(text, expected);

  // Turns attribute bytes into two hex digits per cell, so that a mismatch can be read in the test
  // output.
  auto hex = [](const std::string& bytes) {
    std::string out;
    for (char b : bytes) {
      static const char* d = "0123456789ABCDEF";
      // The cast matters where char is signed: a byte from 0x80 up would be negative and index
      // outside the digits.
      out += d[static_cast<std::uint8_t>(b) >> 4];
      out += d[static_cast<std::uint8_t>(b) & 15];
    }
    return out;
  };
  const std::string rest = hex(std::string(80, '\x1E'));
  // Builds the expected attributes of one row from the pattern. Columns count from 1, so cell c
  // sits at 2 * (c - 1) in the string. A range whose end lies before its start, such as 0 to -1,
  // paints nothing.
  auto rowAttrs = [&](int boxFrom, int boxTo, const std::string& box, int shadeFrom, int shadeTo) {
    std::string row = rest;
    for (int c = boxFrom; c <= boxTo; ++c)
      row.replace(static_cast<std::size_t>(2 * (c - 1)), 2, box);
    for (int c = shadeFrom; c <= shadeTo; ++c)
      row.replace(static_cast<std::size_t>(2 * (c - 1)), 2, "07");
    return row;
  };
  // The top row casts no shadow; the others shade two cells to the right of the box.
  EXPECT_EQ(attrs[0], rowAttrs(10, 42, "70", 0, -1));
  EXPECT_EQ(attrs[1], rowAttrs(10, 42, "70", 43, 44));
  // The focused button 1 is bright white; the other black on grey.
  std::string buttons = rowAttrs(10, 42, "70", 43, 44);
  // Columns 12 to 17 are the six cells of "< Ja >", brackets included.
  for (int c = 12; c <= 17; ++c) buttons.replace(static_cast<std::size_t>(2 * (c - 1)), 2, "7F");
  EXPECT_EQ(attrs[4], buttons);
  // Under the box: shifted two columns to the right, characters kept.
  EXPECT_EQ(attrs[6], rowAttrs(0, -1, "70", 12, 44));
}

TEST(MessageBox, RestoresEveryCellCursorAndPointer) {
  Headless pc;
  paintPattern(pc.machine());
  mouseShow();
  // Colours, a visible cursor and a shown pointer are set up so that their state afterwards says
  // something. Cells and pointer come back as they were, while the cursor ends hidden and the
  // colours end at 0 on 7.
  console::setColor(14, 1);
  console::locate(3, 3, 1);
  const auto before = pc.cells();
  // Tab moves the focus to button 2. The letter and the click outside the box must neither answer
  // nor move the focus, so Enter still gives 2.
  pc.key(keys::kTab).type("x").click(20, 40).key(keys::kEnter);
  std::int16_t choice = 0;
  messageBox(5, 10, "Weiter?", "Ja", "Nein", "", choice);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(pc.cells(), before);  // shadowed cells included
  EXPECT_FALSE(pc.cursorVisible());
  EXPECT_EQ(console::currentForeground(), 0);
  EXPECT_EQ(console::currentBackground(), 7);
  EXPECT_TRUE(pc.machine().mouse.pointerShown());
}

struct Labels {
  std::string l1, l2, l3;
};
// One scripted answer: keys (or a click) and the button that answers.
struct AnswerCase {
  const char* name;
  Labels labels;
  // Queues the input on a new machine before the box is opened.
  std::function<void(Headless&)> script;
  std::int16_t choice;
};

TEST(MessageBox, AnswersToHotLettersTabEnterAndClicks) {
  // The text is captured by value, because the returned script runs after this call has ended.
  auto typed = [](std::string cp437) { return [cp437](Headless& h) { h.type(cp437); }; };
  auto keysThen = [](std::vector<std::uint16_t> words) {
    return [words](Headless& h) {
      for (auto w : words) h.key(w);
    };
  };
  // "Weiter?" at row 5, column 10: the button row is 8.
  auto clickAt = [](int row, int col) {
    // The Enter ends the dialog when the click hits nothing, and the answer is then button 1. A
    // hit on button 1 would look the same, so the cases that must tell the two apart put a Tab
    // before the Enter: a hit gives 1, a miss gives 2.
    return [row, col](Headless& h) { h.click(row, col).key(keys::kEnter); };
  };
  const Labels jaNein{"Ja", "Nein", ""};
  const Labels oneAndThree{"Ja", "", "Abbruch"};
  // Where a script holds ignored keys, a later key or Enter has to end the dialog. Four Tabs over
  // three buttons go 2, 3, 1, 2, so Enter answers 2; with button 2 absent, one Tab goes from 1
  // straight to 3.
  const AnswerCase kCases[] = {
      {"j", jaNein, typed("j"), 1},
      {"J", jaNein, typed("J"), 1},
      {"n", jaNein, typed("n"), 2},
      {"N", jaNein, typed("N"), 2},
      {"lower-case label", {"ja", "nein", ""}, typed("N"), 2},
      {"other letters ignored", jaNein, typed("xyz0\r"), 1},
      {"space and Escape ignored", jaNein,
       [](Headless& h) { h.type(" ").key(keys::kEscape).key(keys::kEnter); }, 1},
      {"same first letter: lower number wins", {"Nein", "Nochmal", ""}, typed("n"), 1},
      {"digits", {"1 Start", "2 Stop", ""}, typed("2"), 2},
      {"empty label1 shows OK without a hot letter", {"", "Nein", ""}, typed("oO\r"), 1},
      {"Ü answers to Ü", {"Ja", "Über"_cp437, ""}, typed("Ü"_cp437), 2},
      {"ü is not upper-cased", {"Ja", "Über"_cp437, ""}, typed("ü"_cp437 + "\r"), 1},
      {"ä is not a hot letter of Ä", {"Ändern"_cp437, "Nein", ""}, typed("äÄ"_cp437), 1},
      {"letter of an absent button", oneAndThree, typed("a"), 3},
      {"Tab skips an absent button", oneAndThree, keysThen({keys::kTab, keys::kEnter}), 3},
      {"Tab twice with two buttons", jaNein, keysThen({keys::kTab, keys::kTab, keys::kEnter}), 1},
      {"Tab with one button", {"OK", "", ""}, keysThen({keys::kTab, keys::kEnter}), 1},
      {"Tab round three buttons",
       {"Ja", "Nein", "Abbruch"},
       keysThen({keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter}),
       2},
      {"Enter alone", jaNein, keysThen({keys::kEnter}), 1},
      {"click button 1, first cell", jaNein, clickAt(8, 12), 1},
      {"click button 1, its closing bracket", jaNein, clickAt(8, 17), 1},
      {"click right of button 1", jaNein,
       [](Headless& h) { h.click(8, 18).key(keys::kTab).key(keys::kEnter); }, 2},
      {"click button 2", jaNein, clickAt(8, 22), 2},
      {"click button 2, last cell of its area", jaNein, clickAt(8, 28), 2},
      {"click on button 2's closing bracket", jaNein, clickAt(8, 29), 1},
      {"click above the button row", jaNein, clickAt(7, 22), 1},
      {"click on the \"OK\" shown for an empty label1", {"", "Nein", ""},
       [](Headless& h) { h.click(8, 16).key(keys::kTab).key(keys::kEnter); }, 1},
      {"click on the closing bracket of \"< OK >\"", {"", "Nein", ""},
       [](Headless& h) { h.click(8, 17).key(keys::kTab).key(keys::kEnter); }, 1},
      {"click right of \"< OK >\"", {"", "Nein", ""},
       [](Headless& h) { h.click(8, 18).key(keys::kTab).key(keys::kEnter); }, 2},
      {"click button 3", oneAndThree, clickAt(8, 42), 3},
      {"click on button 3's closing bracket", oneAndThree, clickAt(8, 43), 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    c.script(pc);
    std::int16_t choice = 0;
    messageBox(5, 10, "Weiter?", c.labels.l1, c.labels.l2, c.labels.l3, choice);
    EXPECT_EQ(choice, c.choice);
    // No scripted input may be left over, even where a click has already answered and keys follow
    // it.
    EXPECT_TRUE(pc.scriptDone());
  }
}

// Columns 12 to 29 hold "< Ja >" in 6 cells, a gap of 4 and "< Nein >" in 8. The highlight covers
// the closing bracket of button 2 in column 29, although a click there does not count.
TEST(MessageBox, TabMovesTheHighlight) {
  Headless pc;
  std::string first, second;
  pc.run([&](Headless& h) { first = attrsAt(h, 8, 12, 29); })
      .key(keys::kTab)
      .run([&](Headless& h) { second = attrsAt(h, 8, 12, 29); })
      .key(keys::kEnter);
  std::int16_t choice = 0;
  messageBox(5, 10, "Weiter?", "Ja", "Nein", "", choice);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(first, std::string(6, '\x7F') + std::string(12, '\x70'));
  EXPECT_EQ(second, std::string(10, '\x70') + std::string(8, '\x7F'));
}

struct CornerCase {
  std::int16_t top, left, bottom, right;
  std::int16_t wantTop, wantLeft, wantBottom, wantRight;
};

// The corners are written back, so the caller learns where the box really stands. With top 5 and
// bottom 3, top becomes 1, and the rule for row 1 then moves the box down to rows 2 to 4. With
// left 30 and right 10, left becomes -10, which falls back to columns 1 to 21.
TEST(ShadowBox, CorrectsCornersInPlace) {
  const CornerCase kCases[] = {
      {5, 10, 9, 30, 5, 10, 9, 30},  // in order: unchanged
      {5, 10, 3, 30, 2, 10, 4, 30},  // bottom above top: top = bottom - 2, then at least 2
      {1, 10, 5, 30, 2, 10, 6, 30},  // top 1: the box moves down a row
      {5, 30, 9, 10, 5, 1, 9, 21},   // right left of left: left = right - 20, then 1..21
      {5, 0, 9, 30, 5, 1, 9, 21},    // left 0: columns 1..21
  };
  for (const auto& c : kCases) {
    Headless pc;
    std::int16_t top = c.top, left = c.left, bottom = c.bottom, right = c.right;
    drawShadowBox(top, left, bottom, right, 0, 7);
    EXPECT_EQ((std::vector<int>{top, left, bottom, right}),
              (std::vector<int>{c.wantTop, c.wantLeft, c.wantBottom, c.wantRight}))
        << "in: " << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    // Read at the corrected corners, so the values handed back must be those the box was drawn
    // with.
    EXPECT_EQ(pc.charAt(top, left), 0xDA);      // ┌
    EXPECT_EQ(pc.charAt(bottom, right), 0xD9);  // ┘
  }
}

// The shadow of this box would cover columns 80 and 81 and row 25. Column 81 does not exist, and a
// write to the last cell of the screen could scroll it.
TEST(ShadowBox, ShadowOnTheLastRowAndColumnsDoesNotScrollOrWrap) {
  Headless pc;
  paintPattern(pc.machine());
  const std::string firstRow = pc.row(1);
  std::int16_t top = 20, left = 70, bottom = 24, right = 79;
  drawShadowBox(top, left, bottom, right, 15, 1);
  EXPECT_EQ(pc.row(1), firstRow);  // nothing scrolled
  EXPECT_EQ(pc.attrAt(25, 72), 0x07);
  EXPECT_EQ(pc.attrAt(25, 80), 0x07);
  // The shadow changes the attribute and keeps the character: column 80 is the second letter after
  // three runs of the alphabet, so 'b'.
  EXPECT_EQ(pc.charAt(25, 80), 'b');
  EXPECT_EQ(pc.attrAt(21, 80), 0x07);
  // A shadow cell written past column 80 of row 21 would land here.
  EXPECT_EQ(pc.attrAt(22, 1), 0x1E);  // nothing wrapped onto the next row
  EXPECT_EQ(pc.attrAt(24, 79), 0x1F);
  EXPECT_FALSE(pc.cursorVisible());
}

}  // namespace
}  // namespace torvane::toolkit
