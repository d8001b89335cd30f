#pragma once
// Whole-screen snapshots: every row's text and every row's attribute bytes, compared
// with a file checked in beside the test. A mismatch fails the test at the first row that
// differs and writes what the test saw beside the expected file: NAME.seen.txt in the
// same format (copy it over the expected file when the change is meant) and
// NAME.seen.svg, the screen as an image. With TORVANE_UPDATE_SNAPSHOTS=1 in the
// environment the expected file is written instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <source_location>
#include <sstream>
#include <string>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::test_support {

// The snapshot's format: the rows as UTF-8 with their trailing blanks cut, a line "--",
// then each row's attribute bytes as hexadecimal digits.
inline std::string screenSnapshot(const platform::Headless& pc) {
  std::string out = pc.text() + "--\n";
  for (int r = 1; r <= pc.machine().video.rows; ++r) out += pc.attrs(r) + "\n";
  return out;
}

inline void expectScreenSnapshot(const platform::Headless& pc,
                                 const std::filesystem::path& expected,
                                 std::source_location where = std::source_location::current()) {
  const std::string seen = screenSnapshot(pc);
  std::string wanted;
  if (std::ifstream in{expected, std::ios::binary}) {
    std::ostringstream s;
    s << in.rdbuf();
    wanted = s.str();
  }
  if (seen == wanted) return;
  const char* update = std::getenv("TORVANE_UPDATE_SNAPSHOTS");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expected, std::ios::binary) << seen;
    return;
  }
  auto beside = [&](const char* suffix) {
    return expected.parent_path() / (expected.stem().string() + suffix);
  };
  std::ofstream(beside(".seen.txt"), std::ios::binary) << seen;
  std::ofstream(beside(".seen.svg"), std::ios::binary) << pc.svg();

  std::istringstream a(wanted), b(seen);
  std::string lineA, lineB;
  int line = 1;
  while (std::getline(a, lineA) && std::getline(b, lineB) && lineA == lineB) ++line;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "the screen differs from " << expected.string() << " at line " << line
      << (wanted.empty() ? " (no expected file)" : "") << "\n  expected: \"" << lineA
      << "\"\n      seen: \"" << lineB << "\"\n  what was seen: " << beside(".seen.txt").string()
      << " and " << beside(".seen.svg").string();
}

}  // namespace torvane::test_support
