#pragma once
/// \file
/// \ingroup forms
/// The record layouts of the toolkit's data files: ButtonRecord (einknopf.dat, 22 bytes)
/// and FieldRecord (EINFELD.DAT, 36 bytes). Integers are 16-bit signed, least significant
/// byte first, at the offsets below without alignment; texts are code page 437, padded
/// with blanks. Decoding takes exactly the record's length of bytes; a shorter input is
/// read as if padded with NUL bytes, as a short last record of a file reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane::toolkit {
/// \addtogroup forms
/// @{

/// One record of the button file, field by field.
struct ButtonRecord {
  /// The record's bytes.
  static constexpr std::size_t kBytes = 22;
  /// The label's bytes.
  static constexpr std::size_t kLabelBytes = 14;

  std::int16_t unused = 0;  ///< offset 0, not read by the toolkit
  std::string label;        ///< offset 2, 14 bytes with their padding
  std::int16_t row = 0;     ///< offset 16
  std::int16_t column = 0;  ///< offset 18
  std::int16_t kind = 0;    ///< offset 20: 1 push button, 2 check box, 3 option button

  /// Equal when every field is.
  bool operator==(const ButtonRecord&) const = default;
};

/// One record of the form file, field by field.
struct FieldRecord {
  /// The record's bytes.
  static constexpr std::size_t kBytes = 36;
  /// The label's bytes.
  static constexpr std::size_t kLabelBytes = 20;

  std::int16_t unused = 0;      ///< offset 0, not read by the toolkit
  std::int16_t row = 0;         ///< offset 2: row of the label, 3..21
  std::int16_t column = 0;      ///< offset 4: column of the label, 3..76
  std::int16_t length = 0;      ///< offset 6: cells of the input area
  std::string label;            ///< offset 8, 20 bytes with their padding
  char type = ' ';              ///< offset 28: field type letter for editField
  std::int16_t clickDelay = 0;  ///< offset 29: hundredths of a second
  std::int16_t foreground = 0;  ///< offset 31: colours of the input area
  std::int16_t background = 0;  ///< offset 33
  char labelPosition = 'l';     ///< offset 35: 'l' label left of the input area, 'o' above

  /// Equal when every field is.
  bool operator==(const FieldRecord&) const = default;
};

/// The record in `bytes`: its first kBytes, missing bytes read as NUL.
ButtonRecord decodeButtonRecord(std::string_view bytes);
/// The record in `bytes`: its first kBytes, missing bytes read as NUL.
FieldRecord decodeFieldRecord(std::string_view bytes);
/// The record's bytes; a label is cut or padded with blanks to its field's size.
std::string encodeButtonRecord(const ButtonRecord& record);
/// The record's bytes, as encodeButtonRecord makes them.
std::string encodeFieldRecord(const FieldRecord& record);

/// @}
}  // namespace torvane::toolkit
