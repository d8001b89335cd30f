/*
 * Checks the CP437 conversions in both directions and the basics of a headless machine. Interrupts
 * go through a vector that can be swapped for the length of a scope, and an idle call moves the
 * virtual clock on to the deadline or the next scripted key, or throws when neither is left.
 */
#include <gtest/gtest.h>

#include "torvane/platform/bios_keys.hpp"
#include "torvane/platform/cp437.hpp"
#include "torvane/platform/headless.hpp"

namespace torvane::platform {
namespace {

using namespace literals;

TEST(Cp437, LiteralsConvertAtCompileTimeAndRoundTrip) {
  // The expected literal is split because a hex escape takes in every hex digit after it, and the
  // c of cken is one.
  EXPECT_EQ("Taste drücken..."_cp437, std::string("Taste dr\x81" "cken..."));
  EXPECT_EQ("┌─┐│ │└─┘"_cp437, "\xDA\xC4\xBF\xB3 \xB3\xC0\xC4\xD9");
  // The loop starts at 1 because byte 0 becomes a space, which converts back to 20h.
  for (int b = 1; b < 256; ++b) {
    const auto glyph = cp437ToUnicode(static_cast<std::uint8_t>(b));
    ASSERT_EQ(unicodeToCp437(glyph), static_cast<std::uint8_t>(b == 0xFF ? 0xFF : b)) << b;
  }
  EXPECT_EQ(cp437ToUnicode(0x7F), U'\u2302');
  EXPECT_EQ(cp437ToUnicode(0x00), U' ');
  // The euro sign has no CP437 byte and is dropped.
  EXPECT_EQ(utf8ToCp437("ä€x"), "\x84x");
}

TEST(Machine, IretVectorDoesNothingAndGuardRestoresVector) {
  Headless pc;
  Machine& m = pc.machine();
  const FarPtr video = m.vector(0x10);
  {
    // Within this scope interrupt 10h returns at once, so AX comes back just as it was set.
    VectorGuard guard(m, 0x10, m.iretStub());
    Registers r;
    r.setAh(0x0F);
    m.interrupt(0x10, r);
    EXPECT_EQ(r.ax, 0x0F00);  // nothing answered
  }
  EXPECT_EQ(m.vector(0x10), video);
  Registers r;
  r.setAh(0x0F);
  m.interrupt(0x10, r);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.ah(), 80);
}

TEST(Headless, VirtualClockJumpsToDeadlineAndScriptEndIsAnError) {
  Headless pc;
  Machine& m = pc.machine();
  const auto t0 = m.now().monotonic_ms;
  m.armIdle(t0 + 120'000);
  Registers r;
  m.interrupt(0x28, r);
  EXPECT_EQ(m.now().monotonic_ms, t0 + 120'000);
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
  m.armIdle(std::nullopt);
  m.interrupt(0x28, r);
  EXPECT_EQ(pc.elapsed_ms(), 5000);
  EXPECT_EQ(*m.keyboard.pop(), keys::kEnter);
  EXPECT_TRUE(pc.scriptDone());
}

}  // namespace
}  // namespace torvane::platform
