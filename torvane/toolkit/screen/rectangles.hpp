#pragma once
/// \file
/// \ingroup rectangles
/// Screen-rectangle buffers: cells copied between video memory and a byte string holding
/// width-1, height-1, the character/attribute pairs row by row, then two blanks.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup rectangles
/// @{

/// The segment of the visible text page: B000h in video mode 7, B800h otherwise.
std::uint16_t videoSegment();

/// Copies rows row1..row2, columns col1..col2 (1-based, inclusive) into `buffer`. Leaves
/// `buffer` unchanged when the corners are off-screen or reversed. Does not move the
/// cursor or touch the mouse pointer.
void saveRectangle(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                   std::string& buffer);
/// Writes the buffer's cells with their top-left cell at (row, col); does nothing when
/// (row, col) is off-screen or the buffer is shorter than its header says. Cells that
/// would fall right of column 80 or below the last line are left out. Does not move the
/// cursor or touch the mouse pointer.
void restoreRectangle(std::int16_t row, std::int16_t col, const std::string& buffer);

/// The block copies under the two above, without tests against the screen's bounds: cells
/// off the screen are those of the video segment around it (offsets wrap within it).
/// copyRectangleOut writes the header and the cells into `buffer` from byte 0 on,
/// lengthening a buffer that is too short; reversed corners copy nothing.
void copyRectangleOut(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                      std::string& buffer);
/// Writes the cells of `buffer` with their top-left at (row, col); rows that the buffer
/// does not hold in full are left out.
void copyRectangleIn(std::int16_t row, std::int16_t col, const std::string& buffer);
/// Sets the attribute byte of every cell of the rectangle to the low byte of `attribute`;
/// the characters stay. No bounds test.
void paintAttributes(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t attribute);

/// @}
}  // namespace torvane::toolkit
