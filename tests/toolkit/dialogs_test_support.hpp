#pragma once
// Helpers shared by the dialog tests.
#include <cstdint>
#include <filesystem>
#include <string>

#include "torvane/console/files.hpp"
#include "torvane/platform/headless.hpp"
#include "tests/support/temp_files.hpp"

namespace torvane::toolkit::testing {

// Every cell a letter (a..z by column) in yellow on blue, so that what a dialog leaves
// alone, and what a shadow keeps, can be seen.
inline void paintPattern(platform::Machine& m) {
  auto* cells = m.videoCells();
  for (int r = 0; r < m.video.rows; ++r) {
    for (int c = 0; c < 80; ++c) {
      cells[r * 160 + c * 2] = static_cast<std::uint8_t>('a' + c % 26);
      cells[r * 160 + c * 2 + 1] = 0x1E;
    }
  }
}

// The characters of row1, columns col1..col2, as code page 437 bytes.
inline std::string charsAt(const platform::Headless& pc, int row1, int col1, int col2) {
  std::string out;
  for (int c = col1; c <= col2; ++c) out += static_cast<char>(pc.charAt(row1, c));
  return out;
}

// The attribute bytes of row1, columns col1..col2.
inline std::string attrsAt(const platform::Headless& pc, int row1, int col1, int col2) {
  std::string out;
  for (int c = col1; c <= col2; ++c) out += static_cast<char>(pc.attrAt(row1, c));
  return out;
}

// A click whose press and release both arrive between two polls of the mouse: the
// driver reports it to exactly one status read.
inline platform::Headless& tap(platform::Headless& pc, int row1, int col1) {
  return pc.events(
      {platform::MouseEvent{col1 - 1, row1 - 1, 1}, platform::MouseEvent{col1 - 1, row1 - 1, 0}});
}

using test_support::TempWorkDir;

}  // namespace torvane::toolkit::testing
