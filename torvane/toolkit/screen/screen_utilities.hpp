#pragma once
/// \file
/// \ingroup screen_utilities
/// Small screen utilities: the character table and the desktop.
#include <cstdint>

namespace torvane::toolkit {
/// \addtogroup screen_utilities
/// @{

/// Shows the characters 128..255 with their codes in eight columns of sixteen inside a
/// frame around the whole screen, then waits for a key (mouse clicks are ignored) and
/// consumes it. The screen stays as drawn; colours are left 7 on 0 and the cursor hidden.
void showCharTable();

/// Sets the screen to 25 lines (modes 1, 2) or 43 lines (modes 3, 4) and fills it with
/// "▒" in bright white on blue (modes 1, 3) or on black (2, 4), with a blank bar on the
/// first and last row in black on grey. The bar colours stay set. Any other mode paints
/// nothing. Every mode leaves the cursor hidden.
void paintDesktop(std::int16_t mode);

/// @}
}  // namespace torvane::toolkit
