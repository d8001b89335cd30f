/*
 * Scripts keys and mouse events into a headless machine, calls readEvent and checks which of its
 * four results were written. A key gives a code and leaves the click results alone; a click gives
 * key 0 together with the buttons and the cell, counted from 1. A click goes ahead of a waiting
 * key and is reported after the click delay, which also paces the repeats of a held button. The
 * code table of extended keys is tested on keyCodeOf directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/input/event_reader.hpp"

namespace torvane::toolkit {
namespace {

struct Event {
  // No expected key code is negative, so -1 also tells a result that was never written from the 0
  // of a click or of a key without a code.
  std::int16_t key = -1;
  std::int16_t column = -1, row = -1, buttons = -1;  // -1: not written
};

// The delay is in hundredths of a second, so the default of 30 means 300 ms. Each call starts from
// a fresh Event, which keeps results of an earlier call from passing as new ones.
Event read(std::int16_t clickDelay_cs = 30) {
  Event e;
  readEvent(e.key, e.column, e.row, e.buttons, clickDelay_cs);
  return e;
}

// Going through an unsigned byte keeps a character above 127 from turning negative where char is
// signed.
std::uint16_t ch(char c) { return platform::charKey(static_cast<std::uint8_t>(c)); }

TEST(ReadEvent, KeysGiveTheirToolkitCodes) {
  struct Case {
    const char* name;
    std::uint16_t word;
    std::int16_t code;
  };
  // Characters from 32 up keep their own value. Some control characters share the code of a key,
  // as Ctrl+M and Enter both give 399; control characters without a code give 899, while extended
  // keys without one give 0.
  const Case kCases[] = {
      {"a", ch('a'), 97},
      {"blank", ch(' '), 32},
      {"~", ch('~'), 126},
      {"DEL character", platform::keyWord(0, 127), 127},
      {"ä", platform::keyWord(0, 132), 132},
      {"character 255", platform::keyWord(0, 255), 255},
      {"Enter", keys::kEnter, 399},
      {"Escape", keys::kEscape, 320},
      {"Backspace", keys::kBackspace, 321},
      {"Tab", keys::kTab, 322},
      {"Ctrl+H", ch('\x08'), 321},
      {"Ctrl+I", ch('\x09'), 322},
      {"Ctrl+M", ch('\x0d'), 399},
      {"Ctrl+[", ch('\x1b'), 320},
      {"Ctrl+K", ch('\x0b'), 347},
      {"Ctrl+F", ch('\x06'), 348},
      {"Ctrl+S", ch('\x13'), 349},
      {"Ctrl+B", ch('\x02'), 350},
      {"Ctrl+U", ch('\x15'), 351},
      {"Ctrl+A", ch('\x01'), 899},
      {"Ctrl+Z", ch('\x1a'), 899},
      {"character 28", platform::keyWord(0x2B, 28), 899},
      {"character 31", platform::keyWord(0x0C, 31), 899},
      {"F1", keys::fKey(1), 301},
      {"F10", keys::fKey(10), 310},
      {"Shift+Tab", keys::kShiftTab, 311},
      {"Right", keys::kRight, 312},
      {"Left", keys::kLeft, 313},
      {"Up", keys::kUp, 314},
      {"Down", keys::kDown, 315},
      {"Home", keys::kHome, 316},
      {"Page Up", keys::kPageUp, 317},
      {"Page Down", keys::kPageDown, 318},
      {"End", keys::kEnd, 319},
      {"F11", keys::fKey(11), 323},
      {"F12", keys::fKey(12), 324},
      {"Shift+F11", keys::shiftFKey(11), 325},
      {"Shift+F12", keys::shiftFKey(12), 326},
      {"Ctrl+F11", keys::ctrlFKey(11), 327},
      {"Insert", keys::kInsert, 328},
      {"Delete", keys::kDelete, 329},
      {"Ctrl+F12", keys::ctrlFKey(12), 330},
      {"Alt+F1", keys::altFKey(1), 331},
      {"Alt+F10", keys::altFKey(10), 340},
      {"Alt+F11", keys::altFKey(11), 341},
      {"Alt+F12", keys::altFKey(12), 342},
      {"Ctrl+Left", keys::kCtrlLeft, 343},
      {"Ctrl+Right", keys::kCtrlRight, 344},
      {"Ctrl+F1", keys::ctrlFKey(1), 371},
      {"Ctrl+F10", keys::ctrlFKey(10), 380},
      {"Shift+F1", keys::shiftFKey(1), 381},
      {"Shift+F10", keys::shiftFKey(10), 390},
      {"Alt+X", platform::altCharKey('x'), 0},
      {"Alt+1", platform::altCharKey('1'), 0},
      {"Ctrl+Home", keys::kCtrlHome, 0},
      {"Ctrl+Page Up", keys::kCtrlPageUp, 0},
  };
  for (const auto& c : kCases) {
    // A new machine for each case starts with an empty key queue and the clock at 0, which the
    // check of the elapsed time relies on.
    Headless pc;
    pc.key(c.word);
    const auto e = read();
    EXPECT_EQ(e.key, c.code) << c.name;
    EXPECT_EQ(e.buttons, -1) << c.name << ": no click, so the click results stay unwritten";
    EXPECT_EQ(e.column, -1) << c.name;
    EXPECT_EQ(e.row, -1) << c.name;
    EXPECT_EQ(pc.elapsed_ms(), 0) << c.name << ": a key returns at once";
  }
}

// Every scan code of an extended key, as the key table numbers them: exactly these have a
// code of their own, every other one gives 0.
TEST(ReadEvent, ExtendedKeysByScanCode) {
  // Four runs of ten and 21 single keys make 61 scan codes with a code of their own; for example
  // F10 is scan code 59 + 9 = 68 and gives 310.
  std::map<int, int> expected;
  for (int i = 0; i < 10; ++i) {
    expected[59 + i] = 301 + i;   // F1..F10
    expected[104 + i] = 331 + i;  // Alt+F1..Alt+F10
    expected[94 + i] = 371 + i;   // Ctrl+F1..Ctrl+F10
    expected[84 + i] = 381 + i;   // Shift+F1..Shift+F10
  }
  // clang-format off
  const std::pair<int, int> kSingles[] = {
      {15, 311}, {77, 312}, {75, 313}, {72, 314}, {80, 315}, {71, 316}, {73, 317}, {81, 318},
      {79, 319}, {133, 323}, {134, 324}, {135, 325}, {136, 326}, {137, 327}, {82, 328},
      {83, 329}, {138, 330}, {139, 341}, {140, 342}, {115, 343}, {116, 344},
  };
  // clang-format on
  for (const auto& [scan, code] : kSingles) expected[scan] = code;
  for (int scan = 0; scan < 256; ++scan) {
    // An extended key is a two-byte text, NUL and then the scan code. The braces give the string
    // both bytes; built from a C string it would end at the NUL.
    const std::string text{'\0', static_cast<char>(scan)};
    const auto it = expected.find(scan);
    EXPECT_EQ(keyCodeOf(text), it == expected.end() ? 0 : it->second) << "scan code " << scan;
  }
}

TEST(ReadEvent, KeyCodeOfTheEmptyTextIsZero) { EXPECT_EQ(keyCodeOf(""), 0); }

TEST(ReadEvent, ClickComesBeforeAWaitingKey) {
  Headless pc;
  // The key is queued first, yet the click must win. Mouse events count cells from 0, so column 79
  // and row 24 come back as 80 and 25.
  pc.events({KeyEvent{ch('q')}, MouseEvent{79, 24, 2}, MouseEvent{79, 24, 0}});
  const auto click = read(0);
  EXPECT_EQ(click.key, 0);
  EXPECT_EQ(click.buttons, 2);
  EXPECT_EQ(click.column, 80);
  EXPECT_EQ(click.row, 25);
  const auto key = read(0);
  EXPECT_EQ(key.key, 'q') << "the key stayed for the next call";
  EXPECT_EQ(key.buttons, -1);
}

TEST(ReadEvent, ClickIsReportedAfterTheClickDelay) {
  for (int delay : {0, 20, 25, 30, 150}) {
    Headless pc;
    pc.click(3, 7);
    const auto e = read(static_cast<std::int16_t>(delay));
    EXPECT_EQ(e.key, 0) << "delay " << delay;
    EXPECT_EQ(e.buttons, 1) << "delay " << delay;
    EXPECT_EQ(e.column, 7) << "delay " << delay;
    EXPECT_EQ(e.row, 3) << "delay " << delay;
    // Hundredths of a second times 10 are milliseconds: a delay of 25 must end between 250 and 260
    // ms, which allows 10 ms of overshoot.
    EXPECT_GE(pc.elapsed_ms(), delay * 10) << "delay " << delay;
    EXPECT_LE(pc.elapsed_ms(), delay * 10 + 10) << "delay " << delay;
  }
}

TEST(ReadEvent, ClickTakesTheCellOfThePressNotOfLaterMoves) {
  Headless pc;
  pc.events({MouseEvent{9, 4, 1}});
  // The button is still down here, so a cell read only after the delay would be 51, 21 instead of
  // the 10, 5 of the press.
  pc.events({MouseEvent{50, 20, 1}});  // arrives during the click delay
  const auto e = read(30);
  EXPECT_EQ(e.column, 10);
  EXPECT_EQ(e.row, 5);
}

TEST(ReadEvent, HeldButtonRepeatsOnceEveryClickDelay) {
  Headless pc;
  // No release is scripted, so each of the three calls finds the button still down. Measuring from
  // the end of the previous call checks every gap on its own, not just the total.
  pc.press(12, 40, 1);
  std::int64_t last = 0;
  for (int i = 0; i < 3; ++i) {
    const auto e = read(20);
    EXPECT_EQ(e.buttons, 1) << "call " << i;
    EXPECT_EQ(e.column, 40) << "call " << i;
    const auto now = pc.elapsed_ms();
    EXPECT_GE(now - last, 200) << "call " << i;
    EXPECT_LE(now - last, 210) << "call " << i;
    last = now;
  }
}

TEST(ReadEvent, EachClickIsReportedOnce) {
  // A click pressed and released between two polls is still seen, once; a press that a
  // poll saw while held gives no second event when it is let go.
  {
    Headless pc;
    // Press and release share one batch, so no poll can find the button down; the click has to be
    // noticed from the press itself. The key that follows shows that no second click is reported.
    pc.events({MouseEvent{9, 4, 1}, MouseEvent{9, 4, 0}});
    pc.key(ch('x'));
    EXPECT_EQ(read(0).buttons, 1) << "quick click";
    EXPECT_EQ(read(0).key, 'x') << "quick click";
  }
  {
    Headless pc;
    pc.click(5, 10);  // the press and the release arrive one after the other
    pc.key(ch('x'));
    EXPECT_EQ(read(30).buttons, 1) << "click seen while held";
    EXPECT_EQ(read(30).key, 'x') << "click seen while held";
  }
}

TEST(ReadEvent, MovingThePointerIsNoEvent) {
  Headless pc;
  pc.move(5, 5);
  pc.move(6, 9);
  pc.key(keys::kEnter);
  const auto e = read();
  EXPECT_EQ(e.key, 399);
  EXPECT_EQ(e.buttons, -1);
}

TEST(ReadEvent, WithoutADriverOnlyKeysEndTheCall) {
  // There are two ways to have no driver: an empty interrupt vector and one that leads to a bare
  // return. In both, the scripted click and the held button must go unnoticed and the call must
  // wait on for the key.
  for (auto vector : {MachineOptions::MouseVector::Null, MachineOptions::MouseVector::Iret}) {
    HeadlessOptions o;
    o.machine.mouseVector = vector;
    Headless pc(o);
    pc.click(3, 3);
    pc.press(4, 4, 1);
    pc.key(ch('k'));
    const auto e = read();
    EXPECT_EQ(e.key, 'k');
    EXPECT_EQ(e.buttons, -1);
  }
}

}  // namespace
}  // namespace torvane::toolkit
