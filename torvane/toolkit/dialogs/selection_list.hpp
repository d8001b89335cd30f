#pragma once
/// \file
/// \ingroup selection_list
/// selectFromList: a modal, centred list of strings with a scroll bar and the buttons "OK"
/// and "Abbruch"; drawListBox: the list area with its scroll bar.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::toolkit {
/// \addtogroup selection_list
/// @{

/// Shows items[1..count] (items[0] is not used), eleven at a time, in a dialog centred for
/// `width` (taken as 14..55) whose list area starts on row `top`. Entries are picked with
/// the mouse; the arrows and the track (rows 6..10 page up, 12..16 page down) and Page Up /
/// Page Down scroll, never past the end. Returns the index last clicked when the user
/// clicks OK or presses Enter (0 when none was), and 0 for "Abbruch", "a" or "A". Every
/// cell and the mouse pointer are as before afterwards; the colour is black on grey. The
/// caller keeps 3 <= top <= 9 and (78 - width) div 2 + top + width <= 74; entries beyond
/// the end of `items` count as empty.
std::int16_t selectFromList(const std::vector<std::string>& items, std::int16_t count,
                            std::int16_t width, std::int16_t top);

/// Writes, in the current colour, rows topRow..bottomRow from leftCol: "┌", a run of "─"
/// and the up arrow on the first; "└", the run and the down arrow on the last; "│",
/// blanks and "▓" on the others. rightCol holds the scroll bar. Hides the text cursor.
void drawListBox(std::int16_t topRow, std::int16_t bottomRow, std::int16_t leftCol,
                 std::int16_t rightCol);

/// @}
}  // namespace torvane::toolkit
