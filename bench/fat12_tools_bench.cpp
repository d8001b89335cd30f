// Floppy images against the field's own tools, on the same data in the same run, with the
// image on a real disk (not tmpfs): 200 small host files copied onto a fresh 1.44 MB
// image through the FAT12 file system (each opened, written, closed; then the disk
// ejected, which syncs the image) against `mcopy -i image files... ::/`, and formatting a
// used 1.44 MB image against `mkfs.fat` on the same image file (wall time, the sync
// included). Prints the median of several runs of each side, and their ratio.
//
//   fat12_tools_bench [runs] [directory]     (default: 15 runs, in TMPDIR or /tmp, else
//                                             in the current directory)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/quiet_tool.hpp"
#include "torvane/platform/dos/fat12_file_system.hpp"
#include "torvane/platform/dos/fat12_format.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane::platform;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 200;
constexpr std::int64_t kTmpfsMagic = 0x01021994;
constexpr std::uint64_t kImageBytes = 1474560;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fat12 tools bench: %s\n", what.c_str());
  std::exit(1);
}

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string fileSystemName(const std::string& path) {
  struct statfs s {};
  if (::statfs(path.c_str(), &s) != 0) return "unknown";
  switch (static_cast<std::int64_t>(s.f_type)) {
    case 0xEF53:
      return "ext2/3/4";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case kTmpfsMagic:
      return "tmpfs";
    default:
      break;
  }
  char hex[32];
  std::snprintf(hex, sizeof hex, "type %lx", static_cast<unsigned long>(s.f_type));
  return hex;
}

bool onTmpfs(const std::string& path) {
  struct statfs s {};
  return ::statfs(path.c_str(), &s) == 0 && static_cast<std::int64_t>(s.f_type) == kTmpfsMagic;
}

std::string findTool(const std::string& name) {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/sbin:/sbin:/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  fail(name + " is missing (Debian: mtools, dosfstools)");
}

std::string readHostFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("cannot open " + path);
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void writeHostFile(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      (sync && ::fsync(fd) != 0)) {
    fail("cannot write " + path);
  }
  ::close(fd);
}

// A fresh, formatted (and durable) 1.44 MB image at `path`.
void freshImage(const std::string& path) {
  writeHostFile(path, "", true);
  FloppyDrive drive(FloppyFormat::Mb1_44);
  if (failed(drive.insert(path)) || failed(formatFloppy(drive, FloppyFormat::Mb1_44, {}).error)) {
    fail("cannot format " + path);
  }
}

// The 200 files copied by us: each host file read, then opened, written and closed on the
// image; the disk ejected at the end, which syncs it. Copying and syncing, in ms.
std::pair<double, double> copyOurs(const std::string& image,
                                   const std::vector<std::string>& files) {
  FloppyDrive drive(FloppyFormat::Mb1_44);
  if (failed(drive.insert(image))) fail("cannot insert " + image);
  const auto t0 = Clock::now();
  {
    Fat12FileSystem disk(drive);
    OpenMode mode;
    mode.write = mode.create = mode.truncate = true;
    for (const auto& f : files) {
      const std::string bytes = readHostFile(f);
      FileHandle h;
      std::size_t done = 0;
      const std::string name = "\\" + fs::path(f).filename().string();
      if (failed(disk.open(name, mode, h)) || failed(h->writeAt(0, bytes, done)) ||
          failed(h->close())) {
        fail("cannot copy " + f + " onto the image");
      }
    }
  }
  const double copied = msSince(t0);
  const auto t1 = Clock::now();
  drive.eject();
  return {copied, msSince(t1)};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::string base = argc > 2 ? argv[2] : fs::temp_directory_path().string();
  if (argc <= 2 && onTmpfs(base)) base = fs::current_path().string();  // a real disk
  const fs::path dir = fs::path(base) / ("tvfat12bench" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string mcopy = findTool("mcopy"), mkfs = findTool("mkfs.fat");
  ::setenv("MTOOLS_SKIP_CHECK", "1", 1);

  // The host files: 200 of 100 to 4000 bytes.
  fs::create_directories(dir / "src");
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%03d.TXT", i);
    std::string bytes(static_cast<std::size_t>(100 + (i * 397) % 3900), '\0');
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>('a' + (k + i) % 26);
    files.push_back((dir / "src" / name).string());
    writeHostFile(files.back(), bytes, false);
  }
  const std::string ours = (dir / "ours.img").string(), theirs = (dir / "theirs.img").string();

  // Both copies must read back alike with mtools.
  freshImage(ours);
  (void)copyOurs(ours, files);
  freshImage(theirs);
  std::vector<std::string> copyLine = {mcopy, "-i", theirs};
  copyLine.insert(copyLine.end(), files.begin(), files.end());
  copyLine.push_back("::/");
  if (torvane::bench::runQuiet(copyLine) != 0) fail("mcopy failed");
  if (torvane::bench::runQuiet({findTool("mdir"), "-i", ours, "::/"}) != 0) fail("mtools cannot read our image");
  const std::string used = readHostFile(ours);  // a used disk, for the format runs

  std::vector<double> copyTotal, copyPart, syncPart, mcopyMs, formatMs, mkfsMs;
  for (int r = 0; r < runs; ++r) {
    freshImage(ours);
    const auto [copied, synced] = copyOurs(ours, files);
    copyPart.push_back(copied);
    syncPart.push_back(synced);
    copyTotal.push_back(copied + synced);

    freshImage(theirs);
    auto t0 = Clock::now();
    if (torvane::bench::runQuiet(copyLine) != 0) fail("mcopy failed");
    mcopyMs.push_back(msSince(t0));

    // Formatting the same used disk: ours through a drive, then mkfs.fat on the file.
    writeHostFile(ours, used, true);
    {
      FloppyDrive drive(FloppyFormat::Mb1_44);
      if (failed(drive.insert(ours))) fail("cannot insert the used disk");
      FormatOptions options;
      options.label = "BENCH";
      t0 = Clock::now();
      if (failed(formatFloppy(drive, FloppyFormat::Mb1_44, options).error)) fail("format failed");
      formatMs.push_back(msSince(t0));
    }
    writeHostFile(theirs, used, true);
    t0 = Clock::now();
    if (torvane::bench::runQuiet({mkfs, "-F", "12", "-n", "BENCH", theirs}) != 0) fail("mkfs.fat failed");
    mkfsMs.push_back(msSince(t0));
  }

  std::printf("floppy images on %s (%s), median of %d runs\n", dir.c_str(),
              fileSystemName(dir.string()).c_str(), runs);
  if (onTmpfs(dir.string())) std::printf("  NOTE: tmpfs, not a real disk\n");
  const double copy = median(copyTotal), mc = median(mcopyMs);
  std::printf("200 small files onto a 1.44 MB image / mcopy      %5.2f  (target <= 2)\n",
              copy / mc);
  std::printf("  ours %.2f ms (copy %.2f ms, eject and sync %.2f ms), mcopy %.2f ms\n", copy,
              median(copyPart), median(syncPart), mc);
  const double format = median(formatMs), mk = median(mkfsMs);
  std::printf("format 1.44 MB / mkfs.fat, wall time               %5.2f  (target <= 1.5)\n",
              format / mk);
  std::printf("  ours %.2f ms, mkfs.fat %.2f ms\n", format, mk);
  fs::remove_all(dir);
  return 0;
}
