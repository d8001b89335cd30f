#pragma once
// Names for the work files of the listings and disk checks that never replace a file of
// the user's own.
#include <string>

#include "torvane/console/files.hpp"

namespace torvane::toolkit::detail {

// `dir` + base + "." + ext (ext may be empty), or, when a file of that name is there
// already, the first of base1, base2, ... (the base shortened so that it stays an 8.3
// name) that is not. `dir` is "", a drive ("A:"), or ends in "\".
inline std::string freeWorkName(const std::string& dir, const std::string& base,
                                const std::string& ext) {
  const std::string dotExt = ext.empty() ? std::string() : "." + ext;
  std::string name = dir + base + dotExt;
  for (int n = 1; console::fileExists(name) && n < 1000; ++n) {
    const std::string digits = std::to_string(n);
    name = dir + base.substr(0, 8 - digits.size()) + digits + dotExt;
  }
  return name;
}

}  // namespace torvane::toolkit::detail
