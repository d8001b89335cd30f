#pragma once
// Reading the screen in tests: the text of a row from a column on, 1-based, and a check
// that takes its length from the expected text.
#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <string_view>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::test_support {

// `count` glyphs of row row1 from column col1 on, as UTF-8 (fewer at the row's end).
inline std::string textAt(const platform::Headless& pc, int row1, int col1, int count) {
  const std::string row = pc.row(row1);
  std::size_t at = 0;
  auto skipGlyph = [&] {
    do ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80);
  };
  for (int c = 1; c < col1 && at < row.size(); ++c) skipGlyph();
  const std::size_t from = at;
  for (int n = 0; n < count && at < row.size(); ++n) skipGlyph();
  return row.substr(from, at - from);
}

// `count` copies of `s` (a UTF-8 glyph or any text), for expected rows: repeated("─", 78).
inline std::string repeated(std::string_view s, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += s;
  return out;
}

inline int glyphCount(std::string_view utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Expects `utf8` on the screen at row1, col1 (both from 1); on failure shows the whole row.
inline void expectTextAt(const platform::Headless& pc, int row1, int col1, std::string_view utf8,
                         std::source_location where = std::source_location::current()) {
  const std::string seen = textAt(pc, row1, col1, glyphCount(utf8));
  if (seen == utf8) return;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "at row " << row1 << ", column " << col1 << "\n  expected: \"" << utf8
      << "\"\n      seen: \"" << seen << "\"\n  the row: \"" << pc.row(row1) << "\"";
}

}  // namespace torvane::test_support
