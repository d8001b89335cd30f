#pragma once
/// \file
/// \ingroup listings
/// A two-dimensional array of strings, rows 0..lastRow by columns 0..lastColumn, as the
/// directory listings and the directory scan fill it.
#include <string>
#include <vector>

namespace torvane::toolkit {
/// \addtogroup listings
/// @{

/// A table of texts (see above); empty until made with a size.
class StringTable {
 public:
  StringTable() = default;
  /// A table of rows 0..lastRow by columns 0..lastColumn, every element empty.
  StringTable(int lastRow, int lastColumn) { recreate(lastRow, lastColumn); }

  /// Makes the table rows 0..lastRow by columns 0..lastColumn, every element empty.
  void recreate(int lastRow, int lastColumn);
  /// The last row; -1 for an empty table.
  int lastRow() const { return rows_ - 1; }
  /// The last column; -1 for an empty table.
  int lastColumn() const { return columns_ - 1; }

  ///@{
  /// Element (row, column). Outside the bounds: run-time error 9; when resumed, an empty
  /// string is read and a write goes nowhere.
  const std::string& at(int row, int column) const;
  std::string& at(int row, int column);
  ///@}

 private:
  bool inside(int row, int column) const;

  int rows_ = 0, columns_ = 0;
  std::vector<std::string> cells_;
  std::string spare_;
};

/// @}
}  // namespace torvane::toolkit
