#pragma once
/// \file
/// \ingroup screen_utilities
/// The print-screen redirect: the Print Screen key (interrupt 05h) switched off by pointing
/// its vector at the operating system's idle handler (interrupt 28h), and switched on again.
#include <array>
#include <cstdint>

namespace torvane::toolkit {
/// \addtogroup screen_utilities
/// @{

/// The four bytes of vector 5 saved by disablePrintScreen (all 0 at the start) and whether
/// a redirect is in force.
struct PrintScreenState {
  /// The saved bytes of vector 5.
  std::array<std::uint8_t, 4> savedVector{};
  /// True while the redirect is in force.
  bool redirected = false;
};
/// The current machine's redirect state.
PrintScreenState& printScreenState();

/// Saves vector 5 and copies vector 28h into it in one step; from then on a print-screen
/// request runs the idle handler and prints nothing. A second call while the redirect is
/// in force saves the redirected vector, so a later restore keeps the redirect.
void disablePrintScreen();

/// Puts the saved bytes back into vector 5 in one step and ends the redirect; does nothing
/// when no redirect is in force.
void restorePrintScreen();

/// @}
}  // namespace torvane::toolkit
