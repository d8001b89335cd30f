#pragma once
/// \file
/// \ingroup rectangles
/// A box drawn from a nine-character border string, and scrolling a rectangle of the
/// screen with the video service.
#include <cstdint>
#include <string>

#include "torvane/console/console.hpp"

namespace torvane::toolkit {
/// \addtogroup rectangles
/// @{

using console::Flag;

/// Draws the box from (row1, col1) to (row2, col2) in foreground on background with the
/// characters of `border`: top-left, top, top-right, left, fill, right, bottom-left,
/// bottom, bottom-right ("┌─┐│ │└─┘" when `border` is shorter than nine; characters after
/// the ninth are ignored). With `fill` 0 the inside is left as it was. Does nothing at all
/// unless the box is at least 3 x 3 and lies within rows 2..25, columns 1..80 (row 1 is
/// never used). Leaves the colour set and the cursor at (row1 + 1, col1 + 1); the cursor's
/// visibility is not changed.
void drawBox(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
             std::int16_t foreground, std::int16_t background, const std::string& border,
             Flag fill);

/// Scrolls rows row1..row2, columns col1..col2 up by `lines` (lines > 0) or down by -lines
/// (lines < 0) through the video service; lines = 0 blanks the rectangle. Scrolling up
/// fills with blanks of background `colour` (0..7) on foreground 0; scrolling down uses
/// `colour` as the whole attribute byte. The corners are first put in order and written
/// back, also when nothing else happens. Does nothing else unless rows 2..25 and columns
/// 1..80 hold the rectangle (row 1 is never touched). `lines` beyond +-255 counts as 255.
void scrollRectangle(std::int16_t& row1, std::int16_t& col1, std::int16_t& row2, std::int16_t& col2,
                     std::int16_t lines, std::int16_t colour);

/// @}
}  // namespace torvane::toolkit
