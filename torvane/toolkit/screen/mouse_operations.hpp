#pragma once
/// \file
/// \ingroup mouse
/// Further mouse operations for programs built on the toolkit: reset, a flag-style poll,
/// moving the pointer, limits, press and release counts, motion counters, ratio,
/// double-speed threshold and the hardware text cursor. Each reaches the driver only
/// through mouseCall and so does nothing without a driver. Positions are text cells
/// (1-based); a cell is 8 x 8 driver pixels.
#include <cstdint>

#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
/// \addtogroup mouse
/// @{

/// The button word the last mousePoll that reached the driver read; starts at 0.
struct MousePollState {
  /// The button word.
  std::int16_t buttonWord = 0;
};
/// The current machine's poll state.
MousePollState& mousePollState();

/// The cell of a driver pixel coordinate: pixel / 8 + 1 rounded to the nearest whole
/// number, halves to the even one (pixel 4 gives 2, pixel 12 gives 2).
std::int16_t roundedCell(std::int16_t pixel);

/// Resets the driver (function 0). Sets `present` to -1 when the driver answers AX
/// non-zero and BX = 2 buttons; otherwise leaves it as the caller set it.
void mouseReset(std::int16_t& present);

/// Asks for buttons and position (function 3, sending the remembered button word and the
/// caller's column and row) and writes back the rounded cell and a flag (-1/0) for each of
/// the left and right buttons. Without a driver: both flags 0, row and column unchanged.
void mousePoll(std::int16_t& row, std::int16_t& column, std::int16_t& leftDown,
               std::int16_t& rightDown);

/// Moves the pointer to the cell (function 4). The caller's column and row are first
/// overwritten with their pixel values (column - 1) * 8 and (row - 1) * 8, which are sent;
/// they keep those values afterwards, with or without a driver.
void mouseMoveTo(std::int16_t& column, std::int16_t& row);

/// Presses (function 5) or releases (function 6) of the left button since the last such
/// query: `status` the button word now, `count` the number, and the rounded cell of the
/// last one. Without a driver: status 0, count 0, column and row 1.
void mousePressInfo(std::int16_t& status, std::int16_t& count, std::int16_t& column,
                    std::int16_t& row);
/// As mousePressInfo, for the releases of the left button (function 6).
void mouseReleaseInfo(std::int16_t& status, std::int16_t& count, std::int16_t& column,
                      std::int16_t& row);

/// Keeps the pointer inside columns left..right and rows top..bottom (function 7, then
/// function 8). The two take the same rectangle in different argument orders.
void mouseSetLimits(std::int16_t left, std::int16_t right, std::int16_t top, std::int16_t bottom);
/// As mouseSetLimits, the rectangle given as top, left, bottom, right.
void mouseLimitBox(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right);

/// Makes the pointer the hardware text cursor with scan lines startLine..endLine
/// (function 10).
void mouseSetTextCursor(std::int16_t startLine, std::int16_t endLine);

/// The mickeys moved since the last such query (function 11); 0 and 0 without a driver.
void mouseMotion(std::int16_t& horizontal, std::int16_t& vertical);

/// Mickeys per 8 pixels (function 15) and the double-speed threshold in mickeys per
/// second (function 19).
void mouseSetRatio(std::int16_t horizontal, std::int16_t vertical);
/// Sets the double-speed threshold in mickeys per second (function 19).
void mouseSetDoubleSpeed(std::int16_t threshold);

/// @}
}  // namespace torvane::toolkit
