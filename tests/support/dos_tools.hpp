#pragma once
// The field's own tools for FAT file systems (dosfstools, mtools), run on image files to
// check what we write and to write what we read. Tests that need them skip where they are
// missing.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace torvane::test_support::dos_tools {

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs a command line of fixed words and temporary paths (no outside text in it).
inline ToolRun run(const std::string& command) {
  ToolRun r;
  const std::string line = "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 " + command + " 2>&1";
  FILE* p = ::popen(line.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline bool haveTools() {
  static const bool have =
      run("command -v fsck.fat && command -v mkfs.fat && command -v mcopy && command -v mdir && "
          "command -v mmd && command -v mtype")
          .status == 0;
  return have;
}

#define REQUIRE_TOOLS() \
  if (!haveTools()) GTEST_SKIP() << "dosfstools or mtools missing"

inline bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

inline std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

inline ToolRun fsck(const std::string& image) { return run("fsck.fat -n " + inQuotes(image)); }

}  // namespace torvane::test_support::dos_tools
