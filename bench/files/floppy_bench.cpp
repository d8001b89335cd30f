// The interpreter's dir of a full root directory on a floppy: a 1.44 MB image in drive A:
// with 224 files, the most its root directory holds. Prints the median of several runs of
// the dir command alone, of "dir A:\ > NUL" through the interpreter, and of the same line
// right after the disk went in again (the file system reads the disk anew).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "torvane/console/shell/shell.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace fs = std::filesystem;
using namespace torvane;

namespace {

constexpr int kRootEntries = 224;  // of a 1.44 MB disk
constexpr double kTarget_ms = 5.0;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "floppy bench: %s\n", what);
  std::exit(1);
}

// The median of `runs` timings of `body`; `before` runs untimed ahead of each.
double medianMs(int runs, const std::function<void()>& body,
                const std::function<void()>& before = {}) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    const auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

platform::DosError put(platform::FileSystem& disk, const std::string& path) {
  platform::FileHandle f;
  platform::OpenMode mode;
  mode.write = mode.create = true;
  std::size_t done = 0;
  if (const auto e = disk.open(path, mode, f); platform::failed(e)) return e;
  if (const auto e = f->writeAt(0, "x", done); platform::failed(e)) return e;
  return f->close();
}

void report(const char* what, double ms) {
  std::printf("%-48s %6.3f ms (target %.0f ms)%s\n", what, ms, kTarget_ms,
              ms < kTarget_ms ? "" : "  OVER TARGET");
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("tvfloppy" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string image = (dir / "full.img").string();
  std::ofstream(image).close();

  platform::Headless pc;
  platform::FloppyDrive& floppy = pc.machine().floppies.drive(0);
  platform::Drives& drives = platform::drives();
  if (platform::failed(floppy.insert(image))) fail("cannot insert the image");
  if (platform::failed(platform::formatFloppy(floppy, platform::FloppyFormat::Mb1_44, {}).error)) {
    fail("cannot format the image");
  }
  platform::FileSystem& disk = *drives.fileSystem('A');
  for (int i = 0; i < kRootEntries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "\\FILE%03d.TXT", i);
    if (platform::failed(put(disk, name))) fail("cannot fill the root directory");
  }
  if (!platform::failed(put(disk, "\\ONEMORE.TXT"))) fail("the root directory is not full");

  const auto dirOnce = [] {
    console::ShellCall call;
    call.args = {"A:\\"};
    console::dirCommand(call);
    return call.output;
  };
  if (dirOnce().find("      224 Datei(en)") == std::string::npos)
    fail("dir does not list 224 files");
  // The line the interpreter runs, into a file once, to see that it lists the same.
  const std::string listing = (dir / "dir.lst").string();
  console::runShell("dir A:\\ > \"" + listing + "\"");
  std::ifstream written(listing, std::ios::binary);
  const std::string listed{std::istreambuf_iterator<char>(written), {}};
  if (listed != dirOnce()) fail("the interpreter's dir differs from the dir command's");

  const int runs = 31;
  const double direct = medianMs(runs, [&] { (void)dirOnce(); });
  const double shell = medianMs(runs, [] { console::runShell("dir A:\\ > NUL"); });
  const double fresh = medianMs(
      runs, [] { console::runShell("dir A:\\ > NUL"); },
      [&] {
        if (platform::failed(floppy.insert(image))) fail("cannot insert the image again");
      });
  std::printf("dir of a full root directory (1.44 MB image, %d files), median of %d runs:\n",
              kRootEntries, runs);
  report("  dirCommand", direct);
  report("  runShell(\"dir A:\\ > NUL\")", shell);
  report("  runShell(\"dir A:\\ > NUL\"), disk just inserted", fresh);

  floppy.eject();
  fs::remove_all(dir);
  return 0;
}
