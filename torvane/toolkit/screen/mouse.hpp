#pragma once
/// \file
/// \ingroup mouse
/// The mouse-driver gateway (interrupt 33h) and the pointer operations, in text cells.
#include <cstdint>

#include "torvane/console/console.hpp"

namespace torvane::toolkit {
/// \addtogroup mouse
/// @{

using console::Flag;

/// Whether a driver is there, decided at the first call for the rest of the run.
struct MousePresence {
  /// -1 once the first call has looked.
  Flag tested = 0;
  /// -1 when a driver is there.
  Flag present = 0;
};
/// The current machine's presence memo.
MousePresence& mousePresence();

/// The single way to the driver: loads AX..DX from the arguments, issues interrupt 33h
/// and stores the registers back. Without a driver (null vector, IRET handler, or a first
/// answer of AX = 0) returns false and leaves the arguments as they were.
bool mouseCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);

/// Shows the pointer (function 1): the driver's visibility counter goes up by one.
void mouseShow();
/// Hides the pointer (function 2): the driver's visibility counter goes down by one.
void mouseHide();
/// The pointer's cell (1-based) and the raw button word; buttons 0 without a driver.
void mouseStatus(std::int16_t& column, std::int16_t& row, std::int16_t& buttons);

/// @}
}  // namespace torvane::toolkit
