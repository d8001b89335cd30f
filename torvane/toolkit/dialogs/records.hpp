#pragma once
// The record layouts of the toolkit's data files: ButtonRecord (einknopf.dat, 22 bytes)
// and FieldRecord (EINFELD.DAT, 36 bytes). Integers are 16-bit signed, least significant
// byte first, at the offsets below without alignment; texts are code page 437, padded
// with blanks. Decoding takes exactly the record's length of bytes; a shorter input is
// read as if padded with NUL bytes, as a short last record of a file reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane::toolkit {

struct ButtonRecord {
  static constexpr std::size_t kBytes = 22;
  static constexpr std::size_t kLabelBytes = 14;

  std::int16_t unused = 0;  // offset 0, not read by the toolkit
  std::string label;        // offset 2, 14 bytes with their padding
  std::int16_t row = 0;     // offset 16
  std::int16_t column = 0;  // offset 18
  std::int16_t kind = 0;    // offset 20: 1 push button, 2 check box, 3 option button

  bool operator==(const ButtonRecord&) const = default;
};

struct FieldRecord {
  static constexpr std::size_t kBytes = 36;
  static constexpr std::size_t kLabelBytes = 20;

  std::int16_t unused = 0;      // offset 0, not read by the toolkit
  std::int16_t row = 0;         // offset 2: row of the label, 3..21
  std::int16_t column = 0;      // offset 4: column of the label, 3..76
  std::int16_t length = 0;      // offset 6: cells of the input area
  std::string label;            // offset 8, 20 bytes with their padding
  char type = ' ';              // offset 28: field type letter for editField
  std::int16_t clickDelay = 0;  // offset 29: hundredths of a second
  std::int16_t foreground = 0;  // offset 31: colours of the input area
  std::int16_t background = 0;  // offset 33
  char labelPosition = 'l';     // offset 35: 'l' label left of the input area, 'o' above

  bool operator==(const FieldRecord&) const = default;
};

ButtonRecord decodeButtonRecord(std::string_view bytes);
FieldRecord decodeFieldRecord(std::string_view bytes);
// The record's bytes; a label is cut or padded with blanks to its field's size.
std::string encodeButtonRecord(const ButtonRecord& record);
std::string encodeFieldRecord(const FieldRecord& record);

}  // namespace torvane::toolkit
