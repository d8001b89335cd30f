#pragma once
// Writing helpers shared by the dialogs.
#include <string>

#include "torvane/console/console.hpp"

namespace torvane::toolkit::dialog_text {

// Moves the cursor to (row, column) and writes `text` with a line end, so that the cursor
// ends at column 1 of the next row. On the screen's last row the line end is left out:
// it would scroll the whole screen up.
inline void writeLineAt(int row, int column, const std::string& text) {
  console::locate(row, column);
  console::printText(text, row < console::screenLines());
}

// `count` copies of `c`; none for a count below 1.
inline std::string repeated(int count, char c) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

}  // namespace torvane::toolkit::dialog_text
