// The file utilities on large fixture trees: listDirectoryTree of 10,000 directories,
// listDirectoryFiles of a folder of 10,000 files, scanDirectory of 250 entries. Prints
// the time of each (the median of several runs) and how much the process grew while the
// tree was listed, for a small and a large tree.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/files/directory_files.hpp"
#include "torvane/toolkit/files/directory_scan.hpp"
#include "torvane/toolkit/files/directory_tree.hpp"

namespace fs = std::filesystem;
using namespace torvane;

namespace {

double medianMs(int runs, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// `count` directories, 100 to a folder, two levels deep.
void makeTree(const fs::path& root, int count) {
  for (int i = 0; i < count; ++i) {
    fs::create_directories(root / ("G" + std::to_string(i / 100)) / ("D" + std::to_string(i)));
  }
}

void makeFiles(const fs::path& dir, int count) {
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) std::ofstream(dir / ("F" + std::to_string(i) + ".DAT")) << "x";
}

struct TreeFigures {
  double ms;
  long grownKb;
  std::int16_t count;
};

TreeFigures listTree(const fs::path& root) {
  platform::Headless pc;
  (void)platform::drives().mountHostFolder('D', root.string());
  toolkit::StringTable table;
  std::int16_t count = 0;
  toolkit::listDirectoryTree(table, "D", count);  // warm the caches
  const long before = maxRssKb();
  const double ms = medianMs(5, [&] { toolkit::listDirectoryTree(table, "D", count); });
  return {ms, maxRssKb() - before, count};
}

}  // namespace

int main() {
  const fs::path base = fs::temp_directory_path() / ("tvbench" + std::to_string(getpid()));
  fs::remove_all(base);
  makeTree(base / "small", 1000);
  makeTree(base / "large", 10000);
  makeFiles(base / "files", 10000);
  makeFiles(base / "scan", 250);

  const TreeFigures small = listTree(base / "small");
  const TreeFigures large = listTree(base / "large");
  std::printf("listDirectoryTree, 10,000 directories: %.1f ms (target 200 ms), count %d\n",
              large.ms, large.count);
  std::printf("  process growth while listing: %ld KB for 1,000 directories, %ld KB for 10,000\n",
              small.grownKb, large.grownKb);

  platform::Headless pc;
  (void)platform::drives().mountHostFolder('D', (base / "files").string());
  (void)platform::drives().selectDrive('D');
  std::vector<std::string> files;
  std::int16_t count = 0;
  // More than 250 files: the message box that says so takes a key each time.
  const double filesMs = medianMs(5, [&] {
    pc.key(platform::keys::kEnter);
    toolkit::listDirectoryFiles("D:\\", files, count, "");
  });
  std::printf("listDirectoryFiles, 10,000 files: %.1f ms (target 200 ms), count %d (at most 250)\n",
              filesMs, count);

  toolkit::StringTable table(toolkit::kScanRows, 6);
  const std::string pattern = "C:" + (base / "scan").string() + "/*.*";
  const double scanMs = medianMs(21, [&] { toolkit::scanDirectory(pattern, 0x37, table, count); });
  std::printf("scanDirectory, 250 entries: %.2f ms (target 5 ms), count %d\n", scanMs, count);
  fs::remove_all(base);
  return 0;
}
