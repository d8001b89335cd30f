#pragma once
// What reaches interrupt 33h while a routine runs: the function numbers, in order; each
// call still goes on to the driver that was there before.
#include <vector>

#include "torvane/platform/devices/machine.hpp"

namespace torvane::test_support {

class MouseCalls {
 public:
  explicit MouseCalls(platform::Machine& m)
      : driver_(m.vector(0x33)),
        guard_(m, 0x33, m.installService([this](platform::Machine& mm, platform::Registers& r) {
          functions.push_back(r.ax);
          platform::VectorGuard back(mm, 0x33, driver_);
          mm.interrupt(0x33, r);
        })) {}
  std::vector<int> functions;

 private:
  platform::FarPtr driver_;
  platform::VectorGuard guard_;
};

}  // namespace torvane::test_support
