/*
 * Keeps a table of strings in one vector, row after row; both at() overloads check the bounds
 * through inside() before they compute an index.
 */
#include "torvane/toolkit/files/string_table.hpp"

#include "torvane/console/errors.hpp"

namespace torvane::toolkit {

// Old contents are lost. A negative bound gives no rows or columns; (250, 6) gives 251 * 7 = 1757
// cells.
void StringTable::recreate(int lastRow, int lastColumn) {
  rows_ = lastRow < 0 ? 0 : lastRow + 1;
  columns_ = lastColumn < 0 ? 0 : lastColumn + 1;
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), {});
}

bool StringTable::inside(int row, int column) const {
  if (row >= 0 && row < rows_ && column >= 0 && column < columns_) return true;
  (void)console::raiseError(console::RunError::IndexOutOfRange);
  return false;
}

const std::string& StringTable::at(int row, int column) const {
  static const std::string kEmpty;
  if (!inside(row, column)) return kEmpty;
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

std::string& StringTable::at(int row, int column) {
  if (!inside(row, column)) {
    // Cleared so that an earlier write outside the bounds is not read back.
    spare_.clear();
    return spare_;
  }
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

}  // namespace torvane::toolkit
