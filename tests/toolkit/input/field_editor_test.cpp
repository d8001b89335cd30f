/*
 * Drives editField with scripted keys, pastes and clicks on a headless machine, then checks the
 * returned text, the end key, the screen and the cursor. Everything is queued before the call,
 * because the script moves on while the editor waits; a run step between keys and Enter therefore
 * sees the field in mid-edit. Each script needs a key or click that ends the field, or the call
 * would not return. Enter gives the text plus one blank if there is room, other end keys give it
 * without that blank, and a click gives the field at its full width.
 */
#include "torvane/toolkit/input/field_editor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_input.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/keyboard.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

// A key sequence as BIOS key words; `typed` gives the keys that type a code page 437 text.
using Keys = std::vector<std::uint16_t>;
// The left side is taken by value and extended, so a chain of + keeps the keys in the order they
// are written.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys typed(std::string_view cp437) {
  Keys k;
  for (char c : cp437) k.push_back(platform::charKey(static_cast<std::uint8_t>(c)));
  return k;
}
const Keys kEnter{keys::kEnter};

// All keys arrive in one script step, as a fast typist's would.
void script(Headless& pc, const Keys& k) {
  std::vector<platform::InputEvent> batch;
  // The variant's type is named because the key word is a plain number and has to become a
  // KeyEvent.
  for (auto w : k) batch.emplace_back(std::in_place_type<KeyEvent>, w);
  pc.events(std::move(batch));
}

// The -1 values show which results the editor left unwritten; buttons becomes 0 when a key ends
// the field.
struct Result {
  std::string text;
  std::int16_t endKey = -1;
  std::int16_t clickColumn = -1, clickRow = -1, buttons = -1;
};

// The text argument works both ways: it brings in the initial content and takes the result. The
// fixed values are a click delay of 300 ms and the colours 14 on 4, which later tests expect as
// attribute 4E.
Result edit(int row, int column, int width, const std::string& initial, const std::string& type) {
  Result r;
  r.text = initial;
  editField(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
            static_cast<std::int16_t>(width), r.text, r.endKey, type, 30, 14, 4, r.clickColumn,
            r.clickRow, r.buttons);
  return r;
}

std::string padded(std::string s, int width) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Trailing blanks are gone by now, so resizing yields exactly the cells on screen: "ab " in a
  // field of 5 becomes "ab" and three blanks. A longer text would be cut to the width.
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

TEST(EditField, KeySequencesGiveTextAndEndKey) {
  struct Case {
    const char* name;
    int width;
    const char* type;
    std::string initial;
    Keys keys;
    std::string text;
    std::int16_t endKey;
  };
  // The first character typed clears the old content, even if the field refuses it; Right or End
  // before it switches that off, Home does not. Insert works only while a cell is free: "ab" in 4
  // cells with the cursor on b takes X and Y to become "aXYb" and ignores Z. In a full field End
  // puts the cursor behind the last cell, so Backspace first steps back onto it without deleting.
  const Case kCases[] = {
      {"menu digit", 1, "N", "", typed("7") + kEnter, "7", 399},
      {"menu letter refused", 1, "N", "", typed("a") + kEnter, " ", 399},
      {"empty width 1", 1, " ", "", kEnter, " ", 399},
      {"empty width 10", 10, " ", "", kEnter, " ", 399},
      {"text and one blank", 10, " ", "", typed("abc") + kEnter, "abc ", 399},
      {"text filling the field", 3, " ", "", typed("abc") + kEnter, "abc", 399},
      {"text one short of full", 4, " ", "", typed("abc") + kEnter, "abc ", 399},
      {"typing past the last cell is ignored", 2, " ", "", typed("abc") + kEnter, "ab", 399},
      {"trailing blanks of the initial text ignored", 10, " ", "ab   ", kEnter, "ab ", 399},
      {"initial text longer than the field is cut", 3, " ", "abcdef", kEnter, "abc", 399},
      {"first key replaces the content", 10, " ", "hello", typed("x") + kEnter, "x ", 399},
      {"refused first key still clears", 5, "N", "123", typed("a") + kEnter, " ", 399},
      {"Right, Left: overwrite", 10, " ", "hello",
       Keys{keys::kRight, keys::kLeft} + typed("x") + kEnter, "xello ", 399},
      {"Home keeps the first-key rule", 10, " ", "hello", Keys{keys::kHome} + typed("x") + kEnter,
       "x ", 399},
      {"End then typing appends", 10, " ", "ab", Keys{keys::kEnd} + typed("cd") + kEnter, "abcd ",
       399},
      {"insert on b", 10, " ", "abc", Keys{keys::kRight, keys::kInsert} + typed("X") + kEnter,
       "aXbc ", 399},
      {"insert twice is overwrite", 10, " ", "abc",
       Keys{keys::kRight, keys::kInsert, keys::kInsert} + typed("X") + kEnter, "aXc ", 399},
      {"insert until full, then ignored", 4, " ", "ab",
       Keys{keys::kRight, keys::kInsert} + typed("XYZ") + kEnter, "aXYb", 399},
      {"insert on a full field is switched off", 3, " ", "abc",
       Keys{keys::kInsert, keys::kRight} + typed("X") + kEnter, "aXc", 399},
      {"Backspace on the first cell does nothing", 5, " ", "abc", Keys{keys::kBackspace} + kEnter,
       "abc ", 399},
      {"Backspace deletes left of the cursor", 10, " ", "abcd",
       Keys{keys::kRight, keys::kRight, keys::kBackspace} + kEnter, "acd ", 399},
      {"Backspace after a full field only steps back", 3, " ", "abc",
       Keys{keys::kEnd, keys::kBackspace} + kEnter, "abc", 399},
      {"Backspace then typing overwrites", 10, " ", "abc",
       Keys{keys::kEnd, keys::kBackspace} + typed("Z") + kEnter, "abZ ", 399},
      {"Delete under the cursor", 10, " ", "abcd", Keys{keys::kRight, keys::kDelete} + kEnter,
       "acd ", 399},
      {"Delete at the text end does nothing", 10, " ", "abc",
       Keys{keys::kEnd, keys::kDelete} + kEnter, "abc ", 399},
      {"Delete of the last cell of a full field", 3, " ", "abc",
       Keys{keys::kRight, keys::kRight, keys::kDelete} + kEnter, "ab ", 399},
      {"Escape gives the empty text", 10, " ", "abc", typed("xyz") + Keys{keys::kEscape}, "", 320},
      {"Tab", 10, " ", "abc", Keys{keys::kTab}, "abc", 322},
      {"Shift+Tab", 10, " ", "abc", Keys{keys::kShiftTab}, "abc", 311},
      {"Up", 10, " ", "abc", Keys{keys::kUp}, "abc", 314},
      {"Down", 10, " ", "abc", Keys{keys::kDown}, "abc", 315},
      {"F1", 10, " ", "abc", Keys{keys::fKey(1)}, "abc", 301},
      {"F12", 10, " ", "abc", Keys{keys::fKey(12)}, "abc", 324},
      {"Alt+F10", 10, " ", "abc", Keys{keys::altFKey(10)}, "abc", 340},
      {"Ctrl+Right", 10, " ", "abc", Keys{keys::kCtrlRight}, "abc", 344},
      {"Ctrl+A", 10, " ", "abc", typed("\x01"), "abc", 899},
      {"Ctrl+K", 10, " ", "abc", typed("\x0b"), "abc", 347},
      {"Page Up confirms without the blank", 10, " ", "abc", Keys{keys::kPageUp}, "abc", 399},
      {"Page Down confirms without the blank", 10, " ", "", typed("ab") + Keys{keys::kPageDown},
       "ab", 399},
      // An extended key without a code of its own is typing NUL: refused by every field
      // type, yet it is still the first key.
      {"Alt+X is a refused first key", 10, " ", "abc", Keys{platform::altCharKey('x')} + kEnter,
       " ", 399},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Headless pc;
    script(pc, c.keys);
    const auto r = edit(10, 5, c.width, c.initial, c.type);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.endKey, c.endKey);
    EXPECT_EQ(r.buttons, 0);
    EXPECT_EQ(r.clickColumn, -1) << "written only for a click";
    // After Escape the returned text is empty whatever the field last showed, so the two cannot be
    // compared.
    if (c.endKey != key::kEscape) {  // the field shows its buffer
      expectTextAt(pc, 10, 5, platform::cp437ToUtf8(padded(c.text, c.width)));
    }
    EXPECT_FALSE(pc.cursorVisible());
  }
}

// A bracketed paste (UTF-8, as the terminal sends it) between keys before and after it.
TEST(EditField, APasteIsTypedWholeOrNotAtAllAndNeverConfirms) {
  struct Case {
    const char* name;
    int width;
    const char* type;
    std::string initial;
    Keys before;
    std::string paste;
    Keys after;
    std::string text;
  };
  // Were it cut to the field's 70 cells, this path would become a different, plausible file name,
  // so nothing of it may be entered.
  const std::string longPath = "other.sav/" + std::string(291, 'x') + "\n";  // 302 characters
  // The room is what lies between cursor and field end, or the free cells in insert mode: "abcdef"
  // in 8 cells with the cursor at its end takes "xy" but not "xyz". A refused paste leaves the old
  // text alone, unlike a refused first key. A line end at the very end is dropped, one inside
  // refuses the whole paste. The last literal is split because b would otherwise be read as part
  // of the hex escape.
  const Case kCases[] = {
      {"fits: typed as keys would be", 10, " ", "old", {}, "abc", kEnter, "abc "},
      {"its line end does not press Enter", 10, " ", "", {}, "abc\r\n", typed("d") + kEnter,
       "abcd "},
      {"fills the field exactly", 3, " ", "", {}, "abc", kEnter, "abc"},
      {"too long: refused whole, the old text stays", 10, " ", "old", {}, "abcdefghijk", kEnter,
       "old "},
      {"a 302-character path does not name its first 70", 70, " ", "", {}, longPath, kEnter,
       " "},
      {"counts the room from the cursor", 8, " ", "abcdef", Keys{keys::kEnd}, "xyz", kEnter,
       "abcdef "},
      {"fits from the cursor", 8, " ", "abcdef", Keys{keys::kEnd}, "xy", kEnter, "abcdefxy"},
      {"insert: the free cells are the room", 6, " ", "abcd",
       Keys{keys::kRight, keys::kInsert}, "XYZ", kEnter, "abcd "},
      {"insert: fits", 6, " ", "abcd", Keys{keys::kRight, keys::kInsert}, "XY", kEnter,
       "aXYbcd"},
      {"a line end inside: refused", 10, " ", "old", {}, "ab\ncd", kEnter, "old "},
      {"a character the field does not take: refused", 10, "Z", "1", {}, "23a", kEnter, "1 "},
      {"digits into a digit field", 10, "Z", "1", {}, "234", kEnter, "234 "},
      {"a character the code page lacks: refused", 10, " ", "old", {}, "a\xe2\x82\xac", kEnter,
       "old "},
      {"overlong UTF-8 is dropped, as when typed", 10, " ", "", {}, "a\xc0\xaf" "b", kEnter,
       "ab "},
  };
  for (const auto& c : kCases) {
    Headless pc;
    if (!c.before.empty()) script(pc, c.before);
    test_support::pasteText(pc, c.paste);
    script(pc, c.after);
    const auto r = edit(10, 5, c.width, c.initial, c.type);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.endKey, 399) << c.name;
    EXPECT_EQ(test_support::textAt(pc, 10, 5, c.width), padded(c.text, c.width)) << c.name;
  }
}

// A paste can be fetched whole with takePaste or read key by key. The whole is on offer only while
// it stands first in the queue and none of it has been read; otherwise takePaste gives nothing and
// the keys remain readable.
TEST(EditField, ReadersThatDoNotKnowPastesGetTheKeysItTypes) {
  Headless pc;
  test_support::pasteText(pc, "a\r\nb\xe2\x82\xac");
  pc.run([](Headless&) {
    std::string keys;
    while (console::keyWaiting()) keys += console::readKey();
    EXPECT_EQ(keys, "ab");  // no Enter for the line end, nothing for the euro sign
  });
  test_support::pasteText(pc, "ab");
  pc.run([](Headless&) {
    EXPECT_EQ(console::readKey(), "a");
    EXPECT_EQ(console::takePaste(), std::nullopt);  // read in part: keys only
    EXPECT_EQ(console::readKey(), "b");
  });
  pc.events({KeyEvent{platform::charKey('x')}, platform::PasteEvent{"yz"}});
  pc.run([](Headless&) {
    EXPECT_EQ(console::takePaste(), std::nullopt);  // a key waits before it
    EXPECT_EQ(console::readKey(), "x");
    EXPECT_EQ(console::takePaste(), std::optional<std::string>("yz"));
    EXPECT_FALSE(console::keyWaiting());
  });
  // One character more than the keyboard holds: the paste is dropped as a whole, so not even its
  // first keys arrive.
  pc.events({platform::PasteEvent{std::string(platform::Keyboard::kCapacity + 1, 'q')}});
  // The checks in the run steps happen only as the script advances, which the idle loop below
  // brings about; without it the test could end before reaching them.
  pc.run([](Headless&) { EXPECT_FALSE(console::keyWaiting()); });  // does not fit: dropped
  while (!pc.scriptDone()) console::idleWait(0.01);
}

TEST(EditField, FieldTypesTakeOnlyTheirCharacters) {
  struct Case {
    std::string type;
    std::string keys;  // code page 437
    std::string text;
  };
  // A type that is not one of the known names is itself the set of accepted characters: "xyz" lets
  // x, y, z and z through from "axyzbz". Refused keys are skipped and typing goes on behind them.
  const Case kCases[] = {
      {"N", "12a+-,.:()<>#*/x 3", "12+-,.:()<>#*/3"},
      {"Z", "1a2:3.", "123"},
      {"ZEIT", "12:30x", "12:30"},
      {"L", "jxnJyN", "jnJN"},
      {"FILE", "my.file_1!$%&()#+@-", "myfile_1!$%&()#+@-"},
      {"A", "Größe é? 1=2"_cp437, "Größe é 1=2"_cp437},
      {"A", "a#b@c<d\"e"_cp437, "abcde"},
      {"A", "ÄÖÜäöüáàéèíìóòúù'-_"_cp437, "ÄÖÜäöüáàéèíìóòúù'-_"_cp437},
      {"B", "Ärger 1*/_x"_cp437, "Ärger */x"_cp437},
      {" ", "C:\\SPIELE\\a b.sav~ü"_cp437, "C:\\SPIELE\\a b.sav~ü"_cp437},
      {" ", "\xff\x7f", "\xff\x7f"},
      {"HID", "geheim", "geheim"},
      {"xyz", "axyzbz", "xyzz"},
      {"hid", "hidden", "hidd"},  // types are compared exactly: this is a set of its own
      {"n", "n1nN", "nn"},
  };
  for (const auto& c : kCases) {
    Headless pc;
    script(pc, typed(c.keys) + kEnter);
    // Each expected text is shorter than 25 cells, so the width never cuts it and Enter always
    // adds its blank.
    const auto r = edit(10, 5, 25, "", c.type);
    EXPECT_EQ(r.text, c.text + " ") << "type \"" << c.type << "\" keys " << c.keys;
  }
}

TEST(EditField, CursorStandsWhereTheKeysLeftIt) {
  struct Case {
    const char* name;
    int width;
    std::string initial;
    Keys keys;
    // Width + 1 is the place behind a full field. With the field at column 20, cell 3 stands for
    // screen column 22.
    int cell;  // P: 1..W + 1
    const char* type = " ";
  };
  const Case kCases[] = {
      {"start", 10, "abc", {}, 1},
      {"End on ab", 5, "ab", {keys::kEnd}, 3},
      {"End on a full field", 5, "abcde", {keys::kEnd}, 6},
      {"End on an empty field", 5, "", {keys::kEnd}, 1},
      {"Right stops at the last cell", 3, "a", {keys::kRight, keys::kRight, keys::kRight}, 3},
      {"Right from after the field goes back", 3, "abc", {keys::kEnd, keys::kRight}, 3},
      {"Left stops at the first cell", 5, "abc", {keys::kRight, keys::kLeft, keys::kLeft}, 1},
      {"Home", 5, "abc", {keys::kEnd, keys::kHome}, 1},
      {"insert X on b", 10, "abc", Keys{keys::kRight, keys::kInsert} + typed("X"), 3},
      {"typing into the last cell", 2, "", typed("ab"), 3},
      {"Backspace after a full field", 3, "abc", {keys::kEnd, keys::kBackspace}, 3},
      {"Delete keeps the cursor", 10, "abcd", {keys::kRight, keys::kDelete}, 2},
      {"refused character does not move", 5, "", typed("1a"), 2, "N"},
  };
  for (const auto& c : kCases) {
    Headless pc;
    int row = 0, column = 0;
    bool visible = false;
    script(pc, c.keys);
    // The cursor has to be read before Enter is queued, since the editor hides it on leaving.
    pc.run([&](Headless& h) {
      row = h.cursorRow();
      column = h.cursorColumn();
      visible = h.cursorVisible();
    });
    script(pc, kEnter);
    edit(12, 20, c.width, c.initial, c.type);
    EXPECT_EQ(row, 12) << c.name;
    EXPECT_EQ(column, 20 + c.cell - 1) << c.name;
    EXPECT_TRUE(visible) << c.name;
  }
}

TEST(EditField, MenuChoiceFieldDrawsInItsColoursAndLeavesThePointerShown) {
  Headless pc;
  console::setColor(7, 0);
  console::clearScreen();
  mouseShow();
  std::string shownWhileWaiting;
  // Starts at a value other than the expected 0, so the check fails if the step never ran.
  int pointerWhileWaiting = 1;
  script(pc, typed("3"));
  pc.run([&](Headless& h) {
    shownWhileWaiting = textAt(h, 15, 37, 3);
    pointerWhileWaiting = h.machine().mouse.visibility();
  });
  script(pc, kEnter);
  const auto r = edit(15, 38, 1, "", "N");
  EXPECT_EQ(r.text, "3");
  EXPECT_EQ(r.endKey, 399);
  // One column on each side is read too, showing that a field of width 1 writes nothing beside
  // itself.
  EXPECT_EQ(shownWhileWaiting, " 3 ");
  EXPECT_EQ(pointerWhileWaiting, 0) << "the pointer is shown while the editor waits";
  EXPECT_EQ(pc.machine().mouse.visibility(), 0) << "every mouseHide has its mouseShow";
  // The high digit is the background and the low one the foreground: 4E is 14 on 4, and 07 is the
  // 7 on 0 set at the start.
  EXPECT_EQ(pc.attrAt(15, 38), 0x4E);
  EXPECT_EQ(pc.attrAt(15, 37), 0x07);
  EXPECT_EQ(pc.attrAt(15, 39), 0x07);
  EXPECT_EQ(console::currentForeground(), 14) << "the exits leave the colours as they are";
  EXPECT_EQ(console::currentBackground(), 4);
  EXPECT_FALSE(pc.cursorVisible());
}

TEST(EditField, PathFieldTakesAPastedPathWithBlanks) {
  Headless pc;
  console::setColor(7, 0);
  console::clearScreen();
  test_support::pasteText(pc, "C:\\Spiele\\Mein Spiel\\save1.dat");
  script(pc, kEnter);
  const auto r = edit(7, 2, 70, "", " ");
  EXPECT_EQ(r.text, "C:\\Spiele\\Mein Spiel\\save1.dat ");
  EXPECT_EQ(r.endKey, 399);
  // One cell before the field, 70 in it and 9 behind it make up the 80 columns; the whole field is
  // coloured although the path fills only part of it.
  EXPECT_EQ(pc.attrs(7), "07" + repeated("4E", 70) + repeated("07", 9));
  EXPECT_EQ(pc.row(8), std::string(80, ' ')) << "the line end after the field writes nothing";
}

TEST(EditField, PathFieldTakesSeventyCharactersAtMost) {
  Headless pc;
  // These 83 characters are typed, not pasted, so the first 70 go in and the other 13 are ignored
  // one by one. The field is then full, which is why Enter adds no blank.
  const std::string longPath = "C:\\" + std::string(80, 'x');
  script(pc, typed(longPath) + kEnter);
  const auto r = edit(7, 2, 70, "", " ");
  EXPECT_EQ(r.text, longPath.substr(0, 70));
  EXPECT_EQ(pc.charAt(7, 72), ' ') << "nothing is written right of the field";
}

TEST(EditField, HiddenFieldShowsOnlyTheMovingCursor) {
  Headless pc;
  console::setColor(7, 0);
  console::clearScreen();
  std::string rowWhileTyping;
  int cursorColumn = 0;
  // With "pw" typed and insert on, x at the first cell gives "xpw". End and Backspace leave "xp",
  // Left puts the cursor on p and Delete leaves "x" with the cursor in cell 2, screen column 11.
  script(pc, typed("pw") + Keys{keys::kInsert, keys::kHome} + typed("x") +
                 Keys{keys::kEnd, keys::kBackspace, keys::kLeft, keys::kDelete});
  pc.run([&](Headless& h) {
    rowWhileTyping = h.row(5);
    cursorColumn = h.cursorColumn();
  });
  script(pc, typed("q") + kEnter);
  const auto r = edit(5, 10, 8, "old", "HID");
  // p replaced "old"; x went in before "pw"; Backspace took w, Delete took p; q was inserted.
  EXPECT_EQ(r.text, "xq ");
  EXPECT_EQ(r.endKey, 399);
  EXPECT_EQ(rowWhileTyping, std::string(80, ' ')) << "neither the old nor the typed text shows";
  EXPECT_EQ(attrsAt(pc, 5, 10, 17), std::string(8, '\x4E')) << "the field's cells are coloured";
  EXPECT_EQ(cursorColumn, 11);
}

TEST(EditField, ClickAnywhereEndsWithTheWholeBuffer) {
  for (int button : {1, 2, 4}) {
    Headless pc;
    script(pc, typed("ab"));
    pc.click(3, 40, static_cast<std::uint8_t>(button));
    const auto r = edit(10, 5, 6, "", " ");
    // A click returns all six cells with their blanks, not the trimmed text with one blank that
    // Enter gives. The end key is 399 in both cases, so only buttons tells them apart.
    EXPECT_EQ(r.text, "ab    ") << "button " << button;
    EXPECT_EQ(r.endKey, 399);
    EXPECT_EQ(r.buttons, button);
    EXPECT_EQ(r.clickColumn, 40);
    EXPECT_EQ(r.clickRow, 3);
    EXPECT_GE(pc.elapsed_ms(), 300) << "the click delay is handed on";
  }
}

TEST(EditField, AScreenSaverRunKeepsTheFieldAndItsColours) {
  Headless pc;
  console::setColor(2, 1);
  console::clearScreen();
  console::locate(1, 1);
  console::printText("Pfad:");
  std::string saverRow;
  script(pc, typed("ab"));
  // The pause is long enough for the screen saver to start, and its screen is captured while it
  // runs.
  pc.wait(125).run([&](Headless& h) { saverRow = h.text(); });
  script(pc, typed("z"));  // ends the screen saver and is dropped
  // Only this c reaches the field, behind the "ab" typed before the pause: the cursor, the text
  // and the typing state have to survive the screen saver.
  script(pc, typed("c") + kEnter);
  const auto r = edit(7, 2, 10, "", " ");
  EXPECT_NE(saverRow.find("Taste drücken..."), std::string::npos);
  EXPECT_EQ(r.text, "abc ");
  expectTextAt(pc, 1, 1, "Pfad:");
  // Text outside the field must return in its own colours, 2 on 1, not in those of the field.
  EXPECT_EQ(pc.attrAt(1, 1), 0x12);
  expectTextAt(pc, 7, 2, "abc       ");
  EXPECT_EQ(attrsAt(pc, 7, 2, 11), std::string(10, '\x4E')) << "typing after it keeps 14 on 4";
}

}  // namespace
}  // namespace torvane::toolkit
