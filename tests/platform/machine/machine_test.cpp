#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"
#include "torvane/platform/devices/machine.hpp"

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

// Interrupt 10h function 0Fh: the video mode (3) in AL, the columns (80) in AH.
Registers modeQuery(Machine& m) {
  Registers r;
  r.setAh(0x0F);
  m.interrupt(0x10, r);
  return r;
}

TEST(InterruptHook, SeesEveryCallAndHandsItOnToThePreviousHandler) {
  Headless pc;
  Machine& m = pc.machine();
  const FarPtr video = m.vector(0x10);
  std::vector<int> seen;
  {
    InterruptHook watch(m, 0x10, [&](Registers& r, const InterruptHook::Previous& previous) {
      seen.push_back(r.ah());
      previous(r);
    });
    EXPECT_EQ(watch.previous(), video);
    EXPECT_EQ(m.vector(0x10), watch.entry());
    const Registers r = modeQuery(m);
    EXPECT_EQ(r.al(), 3) << "the video service still answers";
    EXPECT_EQ(r.ah(), 80);
  }
  EXPECT_EQ(seen, std::vector<int>{0x0F});
  EXPECT_EQ(m.vector(0x10), video) << "the vector is back";
  modeQuery(m);
  EXPECT_EQ(seen.size(), 1u) << "the hook is gone";
}

TEST(InterruptHook, ReplacesTheServiceWhenItDoesNotHandOn) {
  Headless pc;
  Machine& m = pc.machine();
  InterruptHook mono(m, 0x10, [](Registers& r, const auto&) { r.ax = 0x5007; });
  EXPECT_EQ(modeQuery(m).al(), 7);
}

TEST(InterruptHook, TakenAwayBeneathALaterHookKeepsTheChainWhole) {
  Headless pc;
  Machine& m = pc.machine();
  int first = 0, second = 0;
  auto a = std::make_unique<InterruptHook>(m, 0x10, [&](Registers& r, const auto& previous) {
    ++first;
    previous(r);
  });
  InterruptHook b(m, 0x10, [&](Registers& r, const auto& previous) {
    ++second;
    previous(r);
  });
  a.reset();  // out of order: b still hands its calls to where a was
  EXPECT_EQ(m.vector(0x10), b.entry());
  EXPECT_EQ(modeQuery(m).al(), 3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Words of every width are little-endian, and their bytes wrap within the segment: a
// quadruple word at FFFCh ends at offset 3 of the same segment.
TEST(Memory, WordsOfEveryWidthAreLittleEndianAndWrapWithinTheSegment) {
  Memory mem;
  mem.setQword(0x1000, 0x0010, 0x0807060504030201ull);
  EXPECT_EQ(mem.byte(0x1000, 0x0010), 0x01);
  EXPECT_EQ(mem.byte(0x1000, 0x0017), 0x08);
  EXPECT_EQ(mem.dword(0x1000, 0x0014), 0x08070605u);
  EXPECT_EQ(mem.qword(0x1000, 0x0010), 0x0807060504030201ull);

  mem.setQword(0x2000, 0xFFFC, 0x1122334455667788ull);
  EXPECT_EQ(mem.dword(0x2000, 0xFFFC), 0x55667788u);
  EXPECT_EQ(mem.dword(0x2000, 0x0000), 0x11223344u);
  EXPECT_EQ(mem.byte(0x3000, 0x0000), 0x00);  // not the next segment's bytes
  EXPECT_EQ(mem.qword(0x2000, 0xFFFC), 0x1122334455667788ull);
  mem.setDword(0x2000, 0xFFFE, 0xAABBCCDDu);
  EXPECT_EQ(mem.word(0x2000, 0xFFFE), 0xCCDD);
  EXPECT_EQ(mem.word(0x2000, 0x0000), 0xAABB);
}

}  // namespace
}  // namespace torvane::platform
