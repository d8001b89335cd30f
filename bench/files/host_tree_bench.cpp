// The file utilities on real host trees, each figure beside a standard tool on the same
// data in the same run:
//   - `dir` of a flat folder of 10,000 long names, against `ls -la`;
//   - opening one short alias in a folder of 20,000 long names;
//   - `tree` of 27 folders l0..l26, each holding two links a and b to the next;
//   - the scan of 250 entries in a folder of 10,000;
//   - with --host-root: `tree C:\` of this machine's root, against `find / -xdev -type d`,
//     with the growth of the peak resident size while it runs.
// Times are medians of several runs. Folders are made in a fresh folder under
// $TMPDIR (or /tmp) and removed at the end.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/quiet_tool.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/files/directory_scan.hpp"

namespace fs = std::filesystem;
using namespace torvane;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double medianMs(int runs, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    body();
    ms.push_back(msSince(t0));
  }
  return median(ms);
}

// Runs a host command with its output thrown away; its wall time in ms.
double runTool(const std::vector<std::string>& argv) {
  const auto t0 = Clock::now();
  torvane::bench::runQuiet(argv);
  return msSince(t0);
}

double medianToolMs(int runs, const std::vector<std::string>& argv) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(runTool(argv));
  return median(ms);
}

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::string longName(int i) { return "a long file name number " + std::to_string(i) + ".text.bak"; }

void makeLongNames(const fs::path& dir, int count) {
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) std::ofstream(dir / longName(i)) << "x";
}

// l0..l26, each with the links a and b to the next.
void makeLinkChain(const fs::path& dir, int depth) {
  for (int i = 0; i <= depth; ++i) fs::create_directories(dir / ("l" + std::to_string(i)));
  for (int i = 0; i < depth; ++i) {
    const fs::path next = "../l" + std::to_string(i + 1);
    fs::create_directory_symlink(next, dir / ("l" + std::to_string(i)) / "a");
    fs::create_directory_symlink(next, dir / ("l" + std::to_string(i)) / "b");
  }
}

std::size_t lines(const std::string& path) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// The directory time stamps of a folder made a moment ago cannot yet tell a later
// change apart: its names are read again at each use until that window has passed.
void letTheFolderSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

void dirOfLongNames(const fs::path& base) {
  const fs::path dir = base / "long10000";
  makeLongNames(dir, 10000);
  letTheFolderSettle();
  platform::Headless pc;
  (void)platform::drives().mountHostFolder('D', dir.string());
  console::runShell("dir D:\\ > NUL");  // the names and aliases worked out once
  const double ours = medianMs(5, [] { console::runShell("dir D:\\ > NUL"); });
  const double ls = medianToolMs(5, {"ls", "-la", dir.string()});
  std::printf("dir of 10,000 long names: %.1f ms, ls -la %.1f ms: ratio %.2f (target <= 1.5)\n",
              ours, ls, ours / ls);
}

void openOneAlias(const fs::path& base) {
  const fs::path dir = base / "long20000";
  makeLongNames(dir, 20000);
  letTheFolderSettle();
  platform::Headless pc;
  (void)platform::drives().mountHostFolder('D', dir.string());
  // The alias of the last name, as dir shows it.
  std::vector<platform::DirEntry> entries;
  const platform::Location root = platform::drives().resolve("D:\\");
  (void)root.fs->list(root.path, entries);
  const std::string alias = "D:\\" + entries.back().dosName;
  const double first = medianMs(1, [&] {
    console::openFile(alias, console::FileMode::Input, 1);
    console::closeFile(1);
  });
  const double ms = medianMs(21, [&] {
    console::openFile(alias, console::FileMode::Input, 1);
    console::closeFile(1);
  });
  const double cat = medianToolMs(5, {"cat", (dir / entries.back().name).string()});
  std::printf(
      "open one alias (%s) in a folder of 20,000 names: %.3f ms (target <= 5 ms; "
      "first open after a listing %.3f ms; cat of the file %.1f ms)\n",
      alias.c_str(), ms, first, cat);
}

void treeOfLinkChain(const fs::path& base) {
  const fs::path dir = base / "chain";
  makeLinkChain(dir, 26);
  platform::Headless pc;
  (void)platform::drives().mountHostFolder('D', dir.string());
  const std::string out = (base / "chain.lst").string();
  const double ms = medianMs(3, [&] { console::runShell("tree D:\\ > \"C:" + out + "\""); });
  const double find = medianToolMs(3, {"find", dir.string(), "-type", "d"});
  std::printf(
      "tree of the link chain at depth 26: %.1f ms (target <= 1000 ms), %zu lines "
      "(27 folders and 52 links); find -type d %.1f ms\n",
      ms, lines(out), find);
}

void scanOf250(const fs::path& base) {
  const fs::path dir = base / "scan10000";
  fs::create_directories(dir);
  for (int i = 0; i < 10000; ++i) std::ofstream(dir / ("F" + std::to_string(i) + ".DAT")) << "x";
  letTheFolderSettle();
  platform::Headless pc;
  toolkit::StringTable table(toolkit::kScanRows, 6);
  std::int16_t count = 0;
  const std::string pattern = "C:" + dir.string() + "/*.*";
  toolkit::scanDirectory(pattern, 0x37, table, count);
  const double ms = medianMs(21, [&] { toolkit::scanDirectory(pattern, 0x37, table, count); });
  const double dirMs =
      medianMs(5, [&] { console::runShell("dir \"C:" + dir.string() + "\" > NUL"); });
  std::printf(
      "scan of %d entries in a folder of 10,000: %.2f ms (target <= 5 ms); "
      "per entry of the folder %.2f us, dir's %.2f us\n",
      count, ms, ms * 1000.0 / 10000.0, dirMs * 1000.0 / 10000.0);
}

void treeOfHostRoot(const fs::path& base) {
  platform::Headless pc;
  const std::string out = (base / "root.lst").string();
  const long before = maxRssKb();
  console::runShell("tree C:\\ > \"C:" + out + "\"");  // warms the caches as find's run does
  const double ms = medianMs(3, [&] { console::runShell("tree C:\\ > \"C:" + out + "\""); });
  const long grown = maxRssKb() - before;
  const double find = medianToolMs(3, {"find", "/", "-xdev", "-type", "d"});
  std::printf(
      "tree C:\\ of the host root: %.0f ms, find / -xdev -type d %.0f ms: ratio %.2f "
      "(target <= 2.5); %zu lines; peak RSS growth %ld KB (target <= 64 MB)\n",
      ms, find, ms / find, lines(out), grown);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool hostRoot = argc > 1 && std::strcmp(argv[1], "--host-root") == 0;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base =
      fs::path(tmp != nullptr ? tmp : "/tmp") / ("torvane-tree-bench-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  dirOfLongNames(base);
  openOneAlias(base);
  treeOfLinkChain(base);
  scanOf250(base);
  if (hostRoot) treeOfHostRoot(base);
  fs::remove_all(base);
  return 0;
}
