#pragma once
/// \file
/// \ingroup message_box
/// messageBox: the toolkit's modal question-and-answer box, and drawShadowBox, the box with
/// a drop shadow it is drawn with.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup message_box
/// @{

/// Shows `text` (lines separated by "|") in a box whose top border is on `row` and whose
/// left border is on `col`, with up to three buttons below it: label1 ("OK" when empty),
/// label2 and label3 (each absent when empty). Waits until a button is chosen by its first
/// letter (upper-cased a..z only; button 1 shown as "OK" for an empty label has none), by
/// Tab and Enter, by Enter alone, or by a click on its part of the button row (for button
/// 1 all of "< label >" as shown, "< OK >" for an empty label), then puts
/// every cell back as it was and stores 1, 2 or 3 in `choice`. Esc and the other special
/// keys are ignored. Afterwards the text cursor is hidden and the colour is black on grey.
/// The caller keeps row + lines + 4 <= 24 and col + text width + 4 <= 77.
void messageBox(std::int16_t row, std::int16_t col, const std::string& text,
                const std::string& label1, const std::string& label2, const std::string& label3,
                std::int16_t& choice);

/// Draws a single-line box from (top, left) to (bottom, right), blank inside in fg on bg,
/// with a drop shadow one row lower and two columns to the right that keeps the characters
/// under it and shows them grey on black. The corners are corrected in place, in this
/// order: bottom < top makes top = bottom - 2; top < 2 makes top = 2 and bottom one larger;
/// right < left makes left = right - 20; left < 1 makes left = 1 and right = 21. A box that
/// does not lie on the screen after the corrections is not drawn; shadow cells beyond the
/// screen's edge are left out. Leaves the text cursor hidden and the colour at fg on bg.
void drawShadowBox(std::int16_t& top, std::int16_t& left, std::int16_t& bottom, std::int16_t& right,
                   std::int16_t fg, std::int16_t bg);

/// @}
}  // namespace torvane::toolkit
