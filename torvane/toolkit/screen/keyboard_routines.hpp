#pragma once
/// \file
/// \ingroup screen_utilities
/// Keyboard routines: one bit of the shift flags, and the character on an Alt+key.
#include <cstdint>
#include <string>

#include "torvane/console/console.hpp"

namespace torvane::toolkit {
/// \addtogroup screen_utilities
/// @{

using console::Flag;

/// -1 when bit `bit` (0..7) of the keyboard shift flags (interrupt 16h, AH = 02h) is set,
/// else 0: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock, 5 Num Lock, 6 Caps
/// Lock, 7 Insert. A bit outside 0..7 gives 0 without asking the keyboard service.
Flag shiftStateBit(std::int16_t bit);

/// The character ("1".."0", "Q".."M", "-", "=") on the key whose Alt combination `key`
/// is, as readKey gives it (NUL and the scan code), or "" for any other key. Only the last
/// character of `key` is looked at, so a one-character text maps when that character
/// equals an Alt scan code; an empty `key` gives "1".
std::string altKeyChar(const std::string& key);

/// @}
}  // namespace torvane::toolkit
