#include <gtest/gtest.h>

#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/machine.hpp"

namespace torvane::platform {
namespace {

TEST(Machine, IretVectorDoesNothingAndGuardRestoresVector) {
  Headless pc;
  Machine& m = pc.machine();
  const FarPtr video = m.vector(0x10);
  {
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

}  // namespace
}  // namespace torvane::platform
