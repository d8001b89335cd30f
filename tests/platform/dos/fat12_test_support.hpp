#pragma once
// Shared steps of the FAT12 tests: a formatted disk in memory, whole-file reads and writes
// through the file system, path requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_disk.hpp"
#include "tests/support/error_printing.hpp"
#include "torvane/platform/dos/fat12_file_system.hpp"
#include "torvane/platform/dos/fat12_format.hpp"

namespace torvane::platform::fat12_test {

inline constexpr std::int64_t kNoon = 1'700'000'000;  // a fixed time for the entries

inline test_support::MemoryDisk formattedDisk(FloppyFormat format = FloppyFormat::Mb1_44,
                                              std::string label = "TESTDISK") {
  test_support::MemoryDisk disk;
  FormatOptions options;
  options.label = std::move(label);
  options.serial = 0x1234ABCD;
  options.clock = [] { return kNoon; };
  EXPECT_EQ(formatFloppy(disk, format, options).error, 0);
  return disk;
}

inline DosError writeFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  FileHandle f;
  OpenMode mode;
  mode.write = mode.create = mode.truncate = true;
  if (const DosError e = fs.open(path, mode, f); e != 0) return e;
  std::size_t done = 0;
  const DosError e = f->writeAt(0, bytes, done);
  const DosError c = f->close();
  return e != 0 ? e : c;
}

// The whole file, or "error N".
inline std::string readFile(FileSystem& fs, const std::string& path) {
  FileHandle f;
  if (const DosError e = fs.open(path, {}, f); e != 0) return "error " + to_string(e);
  std::int64_t size = 0;
  if (const DosError e = f->length(size); e != 0) return "error " + to_string(e);
  std::string out(static_cast<std::size_t>(size) + 10, '?');
  std::size_t got = 0;
  if (const DosError e = f->readAt(0, out, got); e != 0) return "error " + to_string(e);
  out.resize(got);
  return out;
}

inline std::vector<std::string> names(FileSystem& fs, const std::string& dir) {
  std::vector<DirEntry> entries;
  std::vector<std::string> out;
  if (const DosError e = fs.list(dir, entries); e != 0) return {"error " + to_string(e)};
  for (const auto& d : entries) out.push_back(d.name);
  return out;
}

// Bytes that tell their position: a misplaced cluster shows.
inline std::string pattern(std::size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 17 + i / 509) & 0xFF);
  return s;
}

}  // namespace torvane::platform::fat12_test
