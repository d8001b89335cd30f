// Feeds arbitrary bytes to the FAT12 file system as the start of a 1.44 MB floppy disk
// (the rest zero): boot sector, tables, root directory and the first clusters. Walks every
// directory it can reach, reads every file, then writes, renames and removes, and walks
// again. Checks: no crash, no hang, every read stays within what the file says it holds,
// and a file written on a disk that mounted reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/memory_disk.hpp"
#include "torvane/platform/dos/fat12_file_system.hpp"

namespace {

using namespace torvane::platform;

constexpr std::size_t kDiskBytes = 2880 * 512;

void check(bool ok) {
  if (!ok) std::abort();
}

void walk(FileSystem& fs, const std::string& dir, int depth, int& budget) {
  std::vector<DirEntry> entries;
  if (failed(fs.list(dir, entries))) return;
  for (const DirEntry& e : entries) {
    if (--budget < 0) return;
    const std::string path = (dir == "\\" ? dir : dir + "\\") + e.name;
    EntryInfo info;
    if (failed(fs.stat(path, info))) continue;
    if (info.kind == EntryKind::Directory) {
      if (depth < 8) walk(fs, path, depth + 1, budget);
      continue;
    }
    FileHandle f;
    if (failed(fs.open(path, {}, f))) continue;
    std::int64_t length = 0;
    check(!failed(f->length(length)) && length >= 0);
    std::string buffer(4096, '\0');
    std::size_t got = 0;
    for (std::int64_t at = 0; at < length && at < 64 * 1024; at += static_cast<std::int64_t>(got)) {
      if (failed(f->readAt(at, buffer, got)) || got == 0) break;
      check(got <= buffer.size() && at + static_cast<std::int64_t>(got) <= length);
    }
    (void)f->close();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kDiskBytes) return 0;
  std::string image(reinterpret_cast<const char*>(data), size);
  image.resize(kDiskBytes, '\0');
  torvane::test_support::MemoryDisk disk(std::move(image));
  Fat12FileSystem fs(disk, [] { return std::int64_t{1'700'000'000}; });

  int budget = 2000;
  walk(fs, "\\", 0, budget);
  fs.label();
  fs.serialNumber();
  std::uint64_t freeBytes = 0, totalBytes = 0;
  const bool mounted = !failed(fs.space(freeBytes, totalBytes));
  if (mounted) check(freeBytes <= totalBytes);

  // Changes on whatever the disk holds.
  FileHandle f;
  OpenMode create;
  create.write = create.create = true;
  const std::string bytes(3000, 'z');
  if (!failed(fs.open("\\FUZZ.TXT", create, f))) {
    std::size_t done = 0;
    const DosError e = f->writeAt(0, bytes, done);
    (void)f->close();
    if (!failed(e)) {
      FileHandle back;
      check(!failed(fs.open("\\FUZZ.TXT", {}, back)));
      std::string read(bytes.size(), '\0');
      std::size_t got = 0;
      check(!failed(back->readAt(0, read, got)) && got == bytes.size() && read == bytes);
    }
  }
  (void)fs.makeDirectory("\\NEWDIR");
  std::vector<DirEntry> entries;
  if (!failed(fs.list("\\", entries))) {
    for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
      const std::string path = "\\" + entries[i].name;
      (void)fs.rename(path, "\\NEWDIR\\MOVED" + std::to_string(i));
    }
    for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
      (void)fs.removeFile("\\NEWDIR\\MOVED" + std::to_string(i));
      (void)fs.removeDirectory("\\NEWDIR\\MOVED" + std::to_string(i));
    }
  }
  budget = 2000;
  walk(fs, "\\", 0, budget);
  return 0;
}
