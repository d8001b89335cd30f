#pragma once
/// \file
/// \ingroup field_editor
/// editField: one line of typed text in a fixed-width field.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup field_editor
/// @{

/// Edits `text` (in: initial content; out: the result) in a field of `width` cells at
/// (row, column), allowing the characters `fieldType` names ("N", "HID", "FILE", "A", "B",
/// "L", "Z", "ZEIT", " ", or the characters themselves; "HID" shows nothing it is given).
/// `endKey` gets the key code that ended the edit, and `text`:
///   Enter: 399, the text and one blank (the text alone when it fills the field);
///   a click: 399, all `width` cells; `buttons`, `clickColumn`, `clickRow` are set;
///   Escape: 320, the empty text;
///   Page Up, Page Down: 399, the text without trailing blanks;
///   any other key code from 300 up: that code, the text without trailing blanks.
/// `buttons` is 0 unless a click ended the edit. Trailing blanks of the initial text are
/// ignored and what goes past `width` is cut; a width below 1 counts as 1. A bracketed
/// paste is text: it never ends the edit, and it is typed whole or not at all (refused when
/// it does not fit from the cursor on, holds a character the field does not take, or a line
/// end before its last one). Each write of the
/// field ends with a line end, so the caller keeps `row` below the last screen row. Leaves
/// the text cursor hidden, the colours `foreground` on `background`.
void editField(std::int16_t row, std::int16_t column, std::int16_t width, std::string& text,
               std::int16_t& endKey, const std::string& fieldType, std::int16_t clickDelay_cs,
               std::int16_t foreground, std::int16_t background, std::int16_t& clickColumn,
               std::int16_t& clickRow, std::int16_t& buttons);

/// @}
}  // namespace torvane::toolkit
