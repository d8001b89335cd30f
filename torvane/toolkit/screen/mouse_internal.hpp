#pragma once
// The mouse gateway for operations that have looked their machine up already.
#include <cstdint>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

// mouseCall on machine m.
bool mouseCall(platform::Machine& m, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx,
               std::int16_t& dx);

}  // namespace torvane::toolkit
