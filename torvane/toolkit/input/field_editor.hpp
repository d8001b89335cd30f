#pragma once
// editField: one line of typed text in a fixed-width field.
#include <cstdint>
#include <string>

namespace torvane::toolkit {

// Edits `text` (in: initial content; out: the result) in a field of `width` cells at
// (row, column), allowing the characters `fieldType` names ("N", "HID", "FILE", "A", "B",
// "L", "Z", "ZEIT", " ", or the characters themselves). `endKey` gets the key code that
// ended the edit; a click ends it with 399 and sets `buttons`, `clickColumn`, `clickRow`.
void editField(std::int16_t row, std::int16_t column, std::int16_t width, std::string& text,
               std::int16_t& endKey, const std::string& fieldType, std::int16_t clickDelay_cs,
               std::int16_t foreground, std::int16_t background, std::int16_t& clickColumn,
               std::int16_t& clickRow, std::int16_t& buttons);

}  // namespace torvane::toolkit
