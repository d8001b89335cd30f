#pragma once
/// \file
/// \ingroup forms
/// Forms described in the data file "EINFELD.DAT" (opened as "einfeld.dat"): one 36-byte
/// FieldRecord per field (records.hpp), read by field number. The toolkit only reads the
/// file; torvane-records makes it from a text description.
///
/// A field's label T is the stored label without blanks at either end. With label
/// position 'o' it stands at (row, column) and the input area starts one row below, at
/// (row + 1, column). With 'l', and with any other position byte, the label is written as
/// T + ": " at (row, column) and the input area starts at (row, column + len(T) + 2).
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::toolkit {
/// \addtogroup forms
/// @{

/// The form file, read from the current directory under this file number, which the
/// application must leave alone.
inline constexpr std::int16_t kFieldFileNumber = 252;
/// The form file's name.
inline constexpr const char* kFieldFileName = "einfeld.dat";

/// Checks every record and draws the form. With top and bottom the first and last label
/// row, left the first label column and right the largest column + length: a single-line
/// frame with shadow (drawWindowFrame) from row top - 1, column left - 2, `right` columns
/// wide (at most up to column 76) and bottom - top + extra + 5 rows high, where extra is 2
/// when a later field with its label above lowered the bottom; a separator across the
/// frame on row bottom + 3 (the frame's bottom line, or two rows above it with extra 2);
/// then every field, as drawFormField. Ends the program (console::endProgram, status 1)
/// when the file is missing or holds no whole record, after a message box that says so,
/// and at once when a field's row lies outside 3..21 or its column outside 3..76, leaving
/// " Falsche Zeile/Spalte!!! " on a red screen.
void showForm();
/// Writes the label of field n in black on grey and blanks its input area in the field's
/// colours, which stay set. Ends the program like showForm when the file holds no record.
void drawFormField(std::int16_t n);
/// Writes length blanks in black on grey over the input area of field n.
void blankFormField(std::int16_t n);
/// Blanks the input area of field n in the field's colours and writes `text` at its start
/// in the same colours; a longer text is written whole.
void showFieldText(std::int16_t n, const std::string& text);
/// Edits `text` in the input area of field n with editField, with the field's length,
/// type letter, click delay and colours. `key` gets the end key; `mouseButton`, `mouseCol`
/// and `mouseRow` the buttons and cell of the click that ended the edit (all four are 0
/// unless editField sets them).
void editFormField(std::int16_t n, std::string& text, std::int16_t& key, std::int16_t& mouseButton,
                   std::int16_t& mouseCol, std::int16_t& mouseRow);

/// The positions and colours of the form's fields, for applications that look up which
/// field a click hit. Empty until loadFieldTable; then rows 0..n by columns 0..5, row i
/// holding field i's row (1), column (2), length (3), foreground (4) and background (5);
/// row 0 and column 0 stay 0.
class FieldTable {
 public:
  static constexpr int kColumns = 6;      ///< columns 0..5
  static constexpr int kRow = 1;         ///< the column of a field's label row
  static constexpr int kColumn = 2;      ///< the column of a field's label column
  static constexpr int kLength = 3;      ///< the column of a field's input length
  static constexpr int kForeground = 4;  ///< the column of a field's foreground
  static constexpr int kBackground = 5;  ///< the column of a field's background

  /// The highest field number (n), or -1 while the table has no elements.
  int lastRow() const { return static_cast<int>(cells_.size() / kColumns) - 1; }
  /// True while the table has no elements.
  bool empty() const { return cells_.empty(); }
  ///@{
  /// Element (i, j). Outside the bounds: run-time error 9; when resumed, 0 is read and a
  /// write goes nowhere.
  std::int16_t at(int i, int j) const;
  std::int16_t& at(int i, int j);
  ///@}
  /// Makes the table 0..lastRow by 0..5, every element 0.
  void recreate(int lastRow);

 private:
  std::vector<std::int16_t> cells_;
  std::int16_t spare_ = 0;
};

/// The table shared by the whole toolkit, one per machine.
FieldTable& fieldTable();
/// Fills fieldTable from the file: re-created with one row per whole record.
void loadFieldTable();

/// @}
}  // namespace torvane::toolkit
