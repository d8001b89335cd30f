#pragma once
// A headless machine whose interrupt 21h the DOS tests call at register level, a scratch
// folder beside it, and names put into its memory for DS:DX.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/temp_files.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {

inline constexpr std::uint16_t kNameSeg = 0x2000;  // the first name, and a second at 2000:1000
inline constexpr std::uint16_t kBufferSeg = 0x3000;

class Interrupt21Test : public ::testing::Test {
 protected:
  Headless pc;
  Machine& m = pc.machine();
  test_support::TempDir dir;

  Registers call(Registers r) {
    m.interrupt(0x21, r);
    return r;
  }
  // Registers with AX = ax and DS:DX at the ASCIIZ name.
  Registers withName(std::uint16_t ax, const std::string& name) {
    m.memory.write(kNameSeg, 0, name.c_str(), name.size() + 1);
    Registers r;
    r.ax = ax;
    r.ds = kNameSeg;
    r.dx = 0;
    return r;
  }
};

}  // namespace torvane::platform
