#pragma once
// The set-up that toolkit tests share: the names they use from the platform, screen
// patterns, the screen-text check and an attribute reader, mouse taps, and a working
// directory of their own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/screen_text.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::toolkit::testing {

// Every cell a different character and attribute, so that a lost or moved cell shows.
inline void paintDistinctCells(platform::Machine& m) {
  const auto cells = m.visibleCells();
  for (std::size_t i = 0; i < cells.size() / 2; ++i) {
    cells[2 * i] = static_cast<std::uint8_t>('!' + i % 90);
    cells[2 * i + 1] = static_cast<std::uint8_t>(i * 7 % 256);
  }
}

// Every cell a letter (a..z by column) in yellow on blue, so that what a dialog leaves
// alone, and what a shadow keeps, can be seen.
inline void paintPattern(platform::Machine& m) {
  const auto cells = m.visibleCells();
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    const std::size_t column0 = at % platform::Video::kRowBytes / 2;
    cells[at] = static_cast<std::uint8_t>('a' + column0 % 26);
    cells[at + 1] = 0x1E;
  }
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

namespace torvane::toolkit {

using platform::Headless;
using platform::HeadlessOptions;
using platform::KeyEvent;
using platform::Machine;
using platform::MachineOptions;
using platform::MouseEvent;
using platform::Registers;
using platform::VectorGuard;
using namespace platform::literals;
namespace keys = platform::keys;
using test_support::expectTextAt;
using test_support::repeated;
using test_support::textAt;
using testing::attrsAt;
using testing::paintDistinctCells;
using testing::paintPattern;
using testing::tap;
using testing::TempWorkDir;

}  // namespace torvane::toolkit
