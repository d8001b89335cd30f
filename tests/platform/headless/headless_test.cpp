#include <gtest/gtest.h>

#include "torvane/platform/bios/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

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
