// Floppy images: formatting a 1.44 MB image (made durable, as the format command does),
// reading a sector and opening a file on a disk with few and with many files (the cost must
// not grow with them), and listing a full root directory of 224 entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "torvane/platform/dos/fat12_file_system.hpp"
#include "torvane/platform/dos/fat12_format.hpp"

namespace {

using namespace torvane::platform;

// An image file in a fresh temporary directory, removed at the end.
struct Image {
  std::string dir, path;
  FloppyDrive drive{FloppyFormat::Mb1_44};
  Image() {
    char name[] = "/tmp/torvane-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    dir = name;
    path = dir + "/disk.img";
    std::ofstream(path).close();
    if (failed(drive.insert(path))) std::abort();
  }
  ~Image() {
    drive.eject();
    ::unlink(path.c_str());
    ::rmdir(dir.c_str());
  }
};

void put(FileSystem& fs, const std::string& path, const std::string& bytes) {
  FileHandle f;
  OpenMode mode;
  mode.write = mode.create = true;
  std::size_t done = 0;
  if (failed(fs.open(path, mode, f)) || failed(f->writeAt(0, bytes, done)) || failed(f->close())) {
    std::abort();
  }
}

// A formatted image with `files` files: in the root while it has room, then in
// subdirectories of up to 500 entries each. The file `\PROBE.TXT` and `\D0\LAST.TXT` (the
// last entry of the first subdirectory) are there on every disk.
std::unique_ptr<Image> diskWith(int files) {
  auto image = std::make_unique<Image>();
  if (failed(formatFloppy(image->drive, FloppyFormat::Mb1_44, {}).error)) std::abort();
  Fat12FileSystem fs(image->drive);
  put(fs, "\\PROBE.TXT", std::string(4096, 'p'));
  if (failed(fs.makeDirectory("\\D0"))) std::abort();
  int made = 2;
  for (int i = 0; made < files && i < 200; ++i, ++made) put(fs, "\\R" + std::to_string(i), "r");
  for (int d = 0; made < files; ++d) {
    const std::string dir = "\\D" + std::to_string(d);
    if (d > 0 && failed(fs.makeDirectory(dir))) std::abort();
    for (int i = 0; i < 500 && made < files; ++i, ++made) put(fs, dir + "\\F" + std::to_string(i), "");
  }
  put(fs, "\\D0\\LAST.TXT", "last");
  return image;
}

void BM_Format144(benchmark::State& state) {
  Image image;
  FormatOptions options;
  options.label = "BENCH";
  options.withSystem = state.range(0) != 0;
  for (auto _ : state) {
    const FormatResult r = formatFloppy(image.drive, FloppyFormat::Mb1_44, options);
    if (failed(r.error)) state.SkipWithError("format failed");
  }
  state.SetLabel(options.withSystem ? "with system files" : "empty");
}
BENCHMARK(BM_Format144)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadSector(benchmark::State& state) {
  const auto image = diskWith(static_cast<int>(state.range(0)));
  std::uint8_t sector[512];
  std::uint32_t lba = 0;
  for (auto _ : state) {
    lba = (lba + 997) % 2880;
    benchmark::DoNotOptimize(image->drive.readSectors(lba, 1, sector));
  }
  state.SetLabel(std::to_string(state.range(0)) + " files on the disk");
}
BENCHMARK(BM_ReadSector)->Arg(5)->Arg(2500);

void BM_ReadFileSector(benchmark::State& state) {
  const auto image = diskWith(static_cast<int>(state.range(0)));
  Fat12FileSystem fs(image->drive);
  FileHandle f;
  if (failed(fs.open("\\PROBE.TXT", {}, f))) std::abort();
  char buffer[512];
  std::int64_t at = 0;
  for (auto _ : state) {
    std::size_t got = 0;
    at = (at + 512) % 4096;
    benchmark::DoNotOptimize(f->readAt(at, buffer, got));
  }
  state.SetLabel(std::to_string(state.range(0)) + " files on the disk");
}
BENCHMARK(BM_ReadFileSector)->Arg(5)->Arg(2500);

void BM_OpenFile(benchmark::State& state) {
  const auto image = diskWith(static_cast<int>(state.range(0)));
  Fat12FileSystem fs(image->drive);
  const std::string path = state.range(1) ? "\\D0\\LAST.TXT" : "\\PROBE.TXT";
  for (auto _ : state) {
    FileHandle f;
    if (failed(fs.open(path, {}, f))) state.SkipWithError("open failed");
    (void)f->close();
  }
  state.SetLabel(std::to_string(state.range(0)) + " files on the disk, " + path);
}
BENCHMARK(BM_OpenFile)->Args({5, 0})->Args({2500, 0})->Args({5, 1})->Args({2500, 1});

// A full root directory: 224 entries. Warm: the file system has read it before; cold: a
// new file system mounts the disk and reads the root for each listing.
void BM_ListFullRoot(benchmark::State& state) {
  Image image;
  if (failed(formatFloppy(image.drive, FloppyFormat::Mb1_44, {}).error)) std::abort();
  {
    Fat12FileSystem fs(image.drive);
    for (int i = 0; i < 224; ++i) put(fs, "\\FILE" + std::to_string(i) + ".TXT", "x");
  }
  const bool cold = state.range(0) != 0;
  auto fs = std::make_unique<Fat12FileSystem>(image.drive);
  std::vector<DirEntry> entries;
  for (auto _ : state) {
    if (cold) fs = std::make_unique<Fat12FileSystem>(image.drive);
    if (failed(fs->list("\\", entries)) || entries.size() != 224) state.SkipWithError("list failed");
  }
  state.SetLabel(cold ? "cold (mount and read)" : "warm");
}
BENCHMARK(BM_ListFullRoot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
