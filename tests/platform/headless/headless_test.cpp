/*
 * Drives a Headless machine through its interrupts and checks how scripted input reaches it. A
 * script is built with chained calls such as type, wait and key, and its steps come due on a
 * virtual clock that moves when the machine waits idly. Keys already due are found by a mere look
 * at the keyboard, while clicks, code steps and the print step need an idle wait. The other tests
 * cover what the options decide: screen rows, terminal type and drives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::platform {
namespace {

TEST(Headless, VirtualClockJumpsToDeadlineAndScriptEndIsAnError) {
  Headless pc;
  Machine& m = pc.machine();
  const auto t0 = m.now().monotonic_ms;
  // The script is empty, so the idle call moves the clock straight to the deadline: two minutes of
  // virtual time.
  m.armIdle(t0 + 120'000);
  Registers r;
  m.interrupt(0x28, r);
  EXPECT_EQ(m.now().monotonic_ms, t0 + 120'000);
  // With neither a deadline nor a script step left nothing could end the wait, so it throws rather
  // than hang.
  m.armIdle(std::nullopt);
  EXPECT_THROW(m.interrupt(0x28, r), ScriptEnded);
}

TEST(Headless, StepsArriveOnePerIdleAfterTheirWait) {
  Headless pc;
  pc.type("ab").wait(5).key(keys::kEnter);
  Machine& m = pc.machine();
  Registers r;
  m.armIdle(std::nullopt);
  m.interrupt(0x28, r);
  EXPECT_EQ(*m.keyboard.pop(), charKey('a'));
  EXPECT_EQ(*m.keyboard.pop(), charKey('b'));
  // Enter is due 5 seconds after the letters, so this second idle call moves the clock by 5000 ms.
  m.armIdle(std::nullopt);
  m.interrupt(0x28, r);
  EXPECT_EQ(pc.elapsed_ms(), 5000);
  EXPECT_EQ(*m.keyboard.pop(), keys::kEnter);
  EXPECT_TRUE(pc.scriptDone());
}

// Interrupt 16h function 01h: the key word waiting, if any.
std::optional<std::uint16_t> keyWaiting(Machine& m) {
  Registers r;
  r.setAh(0x01);
  m.interrupt(0x16, r);
  // A set zero flag means that no key is waiting. A key that is reported stays in the buffer for
  // readKey to fetch.
  if (r.zero()) return std::nullopt;
  return r.ax;
}

// Function 00h takes the key out of the buffer and waits while there is none; that wait is what
// lets later script steps arrive.
std::uint16_t readKey(Machine& m) {
  Registers r;
  r.setAh(0x00);
  m.interrupt(0x16, r);
  return r.ax;
}

TEST(Headless, KeysTypedAheadAreInTheBufferAtTheFirstLook) {
  Headless pc;
  pc.type("a").key(keys::kEnter).wait(2).type("b");
  Machine& m = pc.machine();
  EXPECT_EQ(keyWaiting(m), charKey('a')) << "due at the start: no idle wait needed";
  EXPECT_EQ(readKey(m), charKey('a'));
  EXPECT_EQ(readKey(m), keys::kEnter) << "typed right after it";
  EXPECT_EQ(keyWaiting(m), std::nullopt) << "b comes two seconds later";
  EXPECT_EQ(pc.idleCalls(), 0u);
  EXPECT_EQ(readKey(m), charKey('b')) << "reading waits idly for it";
  EXPECT_EQ(pc.elapsed_ms(), 2000);
  EXPECT_TRUE(pc.scriptDone());
}

TEST(Headless, ClicksAndCodeStepsArriveOnlyAtAnIdleWait) {
  Headless pc;
  bool ran = false;
  // The code step stands before the letter and holds it back: a look must neither run the step nor
  // pass over it to the key.
  pc.run([&](Headless&) { ran = true; }).type("a");
  Machine& m = pc.machine();
  EXPECT_EQ(keyWaiting(m), std::nullopt);
  EXPECT_FALSE(ran);
  Headless other;
  other.click(3, 4).type("b");
  EXPECT_EQ(keyWaiting(other.machine()), std::nullopt);
  EXPECT_EQ(other.machine().mouse.held(), 0);
}

TEST(Headless, StartsWith43LinesWhenAsked) {
  Headless pc({.machine = {.screenRows = 43}});
  Machine& m = pc.machine();
  EXPECT_EQ(m.video.rows, 43);
  EXPECT_EQ(pc.text().size(), 43u) << "43 empty rows";
  // The mouse counts 8 units to a row, so the lowest position is 43 * 8 - 1 = 343.
  EXPECT_EQ(m.mouse.maxY(), 43 * 8 - 1) << "the pointer reaches the last row";
  Registers r;
  r.ax = 0x1114;  // back to the 8x16 font: 25 lines
  m.interrupt(0x10, r);
  EXPECT_EQ(m.video.rows, 25);
  for (const int rows : {0, 24, 50}) {
    EXPECT_THROW(Headless({.machine = {.screenRows = rows}}), std::invalid_argument) << rows;
  }
}

TEST(Headless, PrintScreenRaisesInterrupt5AtItsStep) {
  Headless pc;
  int prints = 0;
  InterruptHook count(pc.machine(), 0x05, [&](Registers&, const auto&) { ++prints; });
  pc.type("a").printScreen().type("b");
  Machine& m = pc.machine();
  EXPECT_EQ(readKey(m), charKey('a'));
  EXPECT_EQ(prints, 0);
  EXPECT_EQ(readKey(m), charKey('b')) << "the print comes at the idle wait before b";
  EXPECT_EQ(prints, 1);
}

// Terminal bytes reach the machine as that terminal's keys and mouse: F5 and Alt+Q as
// each of the four types sends them, and a mouse report.
TEST(Headless, BytesArriveAsTheirTerminalTypeSendsThem) {
  struct Case {
    const char* type;
    std::string f5;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[15~"},
      {"tmux-256color", "\x1b[15~"},
      {"screen-256color", "\x1b[15~"},
      {"linux", "\x1b[[E"},
  };
  for (const auto& c : cases) {
    HeadlessOptions options;
    options.terminalType = c.type;
    Headless pc(options);
    Machine& m = pc.machine();
    // ESC followed by q is Alt+Q. The mouse report names button 0, column 12 and row 5 counted
    // from 1; the machine counts cells from 0 at 8 units each, hence 11 and 4 below.
    pc.bytes(c.f5 + "\x1bq").bytes("\x1b[<0;12;5M");
    m.host().poll(m);  // keys typed ahead arrive at the first look
    // A key word holds the scan code in its high byte and the character in its low one, which is
    // zero for both keys here.
    EXPECT_EQ(m.keyboard.pop(), std::optional<std::uint16_t>(0x3F00)) << c.type << ": F5";
    EXPECT_EQ(m.keyboard.pop(), std::optional<std::uint16_t>(0x1000)) << c.type << ": Alt+Q";
    m.host().idle(m, m.now().monotonic_ms);  // a mouse report arrives at an idle wait
    EXPECT_EQ(m.mouse.held(), 1) << c.type;
    EXPECT_EQ(m.mouse.x() / 8, 11) << c.type;
    EXPECT_EQ(m.mouse.y() / 8, 4) << c.type;
  }
  HeadlessOptions unknown;
  unknown.terminalType = "vt52";
  EXPECT_THROW(Headless pc(unknown), std::invalid_argument);
}

// The environment of the process changes nothing: a machine gets its drives and floppy
// images from its options alone, and refuses options that name nothing.
TEST(Headless, SeesOnlyTheOptionsItIsGiven) {
  ::setenv("TORVANE_DRIVE_D", "/", 1);
  ::setenv("TORVANE_FLOPPY_A", "/etc/hostname", 1);
  {
    Headless pc;
    EXPECT_EQ(drives().resolve("D:\\").error, DosError::InvalidDrive);
    EXPECT_FALSE(pc.machine().floppies.drive(0).loaded());
  }
  ::unsetenv("TORVANE_DRIVE_D");
  ::unsetenv("TORVANE_FLOPPY_A");
  HeadlessOptions options;
  options.machine.folderDrives.push_back({'E', "/"});
  Headless pc(options);
  EXPECT_TRUE(drives().resolve("E:\\ETC").fs != nullptr);
  // A missing folder is refused when the machine is built, not at the first access to the drive.
  options.machine.folderDrives = {{'E', "/no/such/folder"}};
  EXPECT_THROW(Headless bad(options), std::invalid_argument);
}

}  // namespace
}  // namespace torvane::platform
