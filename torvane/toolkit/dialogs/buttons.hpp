#pragma once
/// \file
/// \ingroup buttons
/// Push buttons, check boxes and option buttons, drawn from arguments or from numbered
/// records of the button file "einknopf.dat". None of them tests clicks.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup buttons
/// @{

namespace button_kind {
inline constexpr std::int16_t kPush = 1;    ///< "< label >"
inline constexpr std::int16_t kCheck = 2;   ///< "[ ] label", set: "[X] label"
inline constexpr std::int16_t kOption = 3;  ///< "( ) label", set: "(♦) label"
}  // namespace button_kind

/// The button file, read from the current directory under this file number, which the
/// application must leave alone.
inline constexpr std::int16_t kButtonFileNumber = 253;
/// The button file's name.
inline constexpr const char* kButtonFileName = "einknopf.dat";

/// Writes the plain look of `kind` at (row, col) in black on grey. A kind other than 1, 2
/// or 3 draws nothing. Leaves the text cursor hidden and the colour black on grey. The
/// caller keeps col + len(label) + 3 <= 80.
void drawButton(const std::string& label, std::int16_t row, std::int16_t col, std::int16_t kind);
/// As drawButton, with the look for `state`: 1 makes a push button the default one (its
/// brackets bright white) and marks a check box or option button as set; any other state
/// gives the plain look. A kind other than 1, 2 or 3 draws nothing and leaves the text
/// cursor as it was.
void drawButtonState(const std::string& label, std::int16_t row, std::int16_t col,
                     std::int16_t kind, std::int16_t state);

/// The same from record n of the button file; the 14-character label is used with its
/// padding, so a stored button covers 18 cells. A failing open or read raises its run-time
/// error to the caller before anything is drawn.
void drawStoredButton(std::int16_t n);
/// As drawButtonState, from record n of the button file.
void drawStoredButtonState(std::int16_t n, std::int16_t state);
/// Blanks the 18 cells of stored button n in black on grey, whatever its kind, and hides
/// the text cursor.
void eraseStoredButton(std::int16_t n);

/// @}
}  // namespace torvane::toolkit
