#pragma once
/// \file
/// \ingroup frames
/// Frames and boxes drawn with code page 437 line characters through the console. Each
/// hides the mouse pointer while it writes and leaves the text cursor hidden.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup frames
/// @{

/// A single (style 1) or double (style 2) frame with a blank inside and a drop shadow.
/// Written back: `width` reduced so that left + width <= 77, `height` 2 smaller, `style` 1
/// when it was neither 1 nor 2.
void drawWindowFrame(std::int16_t foreground, std::int16_t background, std::int16_t top,
                     std::int16_t left, std::int16_t& width, std::int16_t& height,
                     std::int16_t& style);
/// A single-line frame from corner to corner, blank inside, no shadow; corrected corners
/// are written back.
void drawFrame(std::int16_t& row1, std::int16_t& col1, std::int16_t& row2, std::int16_t& col2,
               std::int16_t foreground, std::int16_t background);
/// A one-line notice centred in a double frame on rows 11 to 13, in foreground fg (the
/// background stays); the cursor is left hidden at row 13, column 1. A text wider than 78
/// draws nothing.
void showBanner(std::int16_t foreground, const std::string& text);
/// The text centred on `row`, from column (80 - length) div 2 (column 1 for 80 or 79
/// characters), in the current colours. A text longer than 80, or a row off the screen,
/// draws nothing.
void printCentered(std::int16_t row, const std::string& text);
/// A full-width double frame over rows 1 to 23 with dividers below rows 2 and 20.
void drawScreenFrame();

/// @}
}  // namespace torvane::toolkit
