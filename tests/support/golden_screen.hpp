#pragma once
// Whole-screen golden files: every row's text and attributes, compared with a file checked
// in under tests/golden/, so that an unintended change anywhere on a screen fails. With
// TORVANE_UPDATE_GOLDEN=1 in the environment the file is written from the screen instead;
// review what changed with git diff before committing it.
//
// A golden file holds the line "text", one line per row with the row's glyphs as UTF-8
// between two bars (so that trailing blanks survive editors), the line "attributes", and
// one line per row with its attribute bytes as two hex digits each, between bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screen_text.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::test_support {

inline std::filesystem::path goldenPath(std::string_view name) {
  return std::filesystem::path(TORVANE_SOURCE_DIR) / "tests" / "golden" /
         (std::string(name) + ".txt");
}

// The golden form of the visible screen.
inline std::string goldenScreen(const platform::Headless& pc) {
  const std::string text = pc.text();  // one line per row on the screen
  const auto rows = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  std::string out = "text\n";
  for (int r = 1; r <= rows; ++r) out += "|" + pc.row(r) + "|\n";
  out += "attributes\n";
  for (int r = 1; r <= rows; ++r) out += "|" + pc.attrs(r) + "|\n";
  return out;
}

namespace golden_detail {
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The glyph (from 0) where two lines first differ.
inline int firstDifference(std::string_view a, std::string_view b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return glyphCount(a.substr(0, at));
}

// What a reader needs to see where two golden forms differ: each differing line from the
// golden file and from the screen, with a caret under the first differing glyph.
inline std::string describeDifferences(const std::string& golden, const std::string& seen) {
  const auto want = lines(golden), got = lines(seen);
  std::ostringstream out;
  const std::size_t n = std::max(want.size(), got.size());
  int shown = 0, differing = 0;
  bool inAttributes = false;
  int row = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string w = i < want.size() ? want[i] : "(missing)";
    const std::string g = i < got.size() ? got[i] : "(missing)";
    if (w == "attributes") {
      inAttributes = true;
      row = 0;
    } else if (w != "text") {
      ++row;
    }
    if (w == g) continue;
    ++differing;
    if (++shown > 12) continue;
    const int column = firstDifference(w, g);
    out << (inAttributes ? "attributes" : "text") << " of row " << row << " (file line " << i + 1
        << "):\n  golden: " << w << "\n  screen: " << g << "\n          "
        << std::string(static_cast<std::size_t>(column), ' ') << "^\n";
  }
  if (shown > 12) out << "... and " << differing - 12 << " more differing lines\n";
  return out.str();
}
}  // namespace golden_detail

// Expects the screen to be the one in tests/golden/<name>.txt (see above).
inline void expectScreenMatchesGolden(
    const platform::Headless& pc, std::string_view name,
    std::source_location where = std::source_location::current()) {
  const auto path = goldenPath(name);
  const std::string seen = goldenScreen(pc);
  const char* update = std::getenv("TORVANE_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << seen;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "no golden file " << path << "; TORVANE_UPDATE_GOLDEN=1 writes it from the screen";
    return;
  }
  const std::string golden{std::istreambuf_iterator<char>(in), {}};
  if (golden == seen) return;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "the screen differs from " << path << " (TORVANE_UPDATE_GOLDEN=1 rewrites it)\n"
      << golden_detail::describeDifferences(golden, seen);
}

}  // namespace torvane::test_support
