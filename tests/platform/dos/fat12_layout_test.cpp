// The bytes on the disk: what the format writes and what the file system writes after it
// are pinned region by region (boot sector, tables, root directory, data), for every
// format, so that a change in how the layout is written shows as the region it changed.
// The time stamps of directory entries follow the local time zone: they are checked
// against the clock on their own and then blanked before the bytes are compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/platform/dos/fat12_test_support.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using namespace literals;
using test_support::MemoryDisk;

std::uint64_t fnv1a(const std::string& bytes, std::size_t from, std::size_t count) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) {
    h = (h ^ static_cast<std::uint8_t>(bytes[i])) * 0x100000001B3u;
  }
  return h;
}

std::string hex(std::uint64_t v) {
  char s[20];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

struct Regions {
  std::string boot, tables, root, data;
  bool operator==(const Regions&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Regions& r) {
  return o << "{\"" << r.boot << "\", \"" << r.tables << "\", \"" << r.root << "\", \"" << r.data
           << "\"}";
}

struct Where {
  std::size_t tables, root, data;
};
Where whereOf(const FloppyGeometry& g) {
  const std::size_t tables = kSectorBytes;
  const std::size_t root = tables + 2 * std::size_t{g.sectorsPerFat} * kSectorBytes;
  return {tables, root, root + std::size_t{g.rootEntries} * 32};
}

Regions regionsOf(const std::string& image, const FloppyGeometry& g) {
  const Where w = whereOf(g);
  return {hex(fnv1a(image, 0, w.tables)), hex(fnv1a(image, w.tables, w.root - w.tables)),
          hex(fnv1a(image, w.root, w.data - w.root)),
          hex(fnv1a(image, w.data, image.size() - w.data))};
}

std::uint16_t word(const std::string& d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) |
                                    (static_cast<std::uint8_t>(d[at + 1]) << 8));
}

// The DOS date and time words of kNoon in the local time zone.
void noonStamp(std::uint16_t& date, std::uint16_t& time) {
  const std::time_t t = kNoon;
  std::tm tm{};
  localtime_r(&t, &tm);
  date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// Checks the stamps (created, last access, written) of every used slot in `count` slots
// from byte `at` against kNoon and blanks them; the names of slots whose stamps differ.
std::string blankStamps(std::string& d, std::size_t at, std::size_t count) {
  std::uint16_t date = 0, time = 0;
  noonStamp(date, time);
  std::string wrong;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = at + i * 32;
    if (d[e] == 0) continue;
    if (word(d, e + 14) != time || word(d, e + 16) != date || word(d, e + 18) != date ||
        word(d, e + 22) != time || word(d, e + 24) != date) {
      wrong += d.substr(e, 11) + ";";
    }
    for (const std::size_t f : {14, 15, 16, 17, 18, 19, 22, 23, 24, 25}) d[e + f] = 0;
  }
  return wrong;
}

struct ImageCase {
  FloppyFormat format;
  bool withSystem;
  std::string label;
  Regions expected;
};

TEST(Fat12Layout, FormattedImagesKeepTheirBytes) {
  // clang-format off
  const ImageCase kCases[] = {
      {FloppyFormat::Kb360, true, "SYSTEM 360",
       {"f9323c5027af0b18", "5c70be83da9a72ad", "d103128fb5392b4a", "d0888904c14a477d"}},
      {FloppyFormat::Kb360, false, "",
       {"64471eac5182dd65", "49669d125af40329", "56866feaf4983b25", "b1d28db457dcc325"}},
      {FloppyFormat::Mb1_2, true, "Daten 12",
       {"86ffce1df408c9f8", "6e8b2dd3d85224a5", "1dd2d55037d1a53d", "1af1a0a6426a777d"}},
      {FloppyFormat::Mb1_2, false, "",
       {"bcd5b7dfef89fb24", "452e1b503fdac729", "9cb60f4a8a4e5325", "4189b793c7bd9b25"}},
      {FloppyFormat::Kb720, true, "ABC DEF GHI",
       {"b671ee4fc93306cd", "cf0861671a30e4a5", "c9e207a1c245048f", "c2face97973af77d"}},
      {FloppyFormat::Kb720, false, "",
       {"b52d2d03f988f7eb", "96172f5ed935e729", "56866feaf4983b25", "e89f90811cb6f325"}},
      {FloppyFormat::Mb1_44, true, "TESTDISK",
       {"67b7f5d5de7d1a9a", "4457a3ca7680c0a5", "5ac9df9bee503a2d", "da97e02f1325d77d"}},
      {FloppyFormat::Mb1_44, false, "",
       {"e94b0d5bff64797a", "bdfaa94fea684329", "9cb60f4a8a4e5325", "cae33fedf79bfb25"}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE("format " + std::to_string(static_cast<int>(c.format)) +
                 (c.withSystem ? " with system" : "") + " label \"" + c.label + "\"");
    MemoryDisk disk;
    FormatOptions options;
    options.label = c.label;
    options.withSystem = c.withSystem;
    options.serial = 0x1234ABCD;
    options.clock = [] { return kNoon; };
    ASSERT_EQ(formatFloppy(disk, c.format, options).error, 0);
    const FloppyGeometry& g = floppyGeometry(c.format);
    ASSERT_EQ(disk.bytes().size(), g.bytes());
    EXPECT_EQ(blankStamps(disk.bytes(), whereOf(g).root, g.rootEntries), "");
    EXPECT_EQ(regionsOf(disk.bytes(), g), c.expected);
  }
}

// The first cluster of the directory entry named `fields` among `count` slots at `at`.
std::uint16_t clusterOf(const std::string& d, std::size_t at, std::size_t count,
                        const std::string& fields) {
  for (std::size_t i = 0; i < count; ++i) {
    if (d.compare(at + i * 32, 11, fields) == 0) return word(d, at + i * 32 + 26);
  }
  ADD_FAILURE() << "no entry " << fields;
  return 2;
}

// Files made, grown, cut, moved, renamed and removed on a formatted system disk: the
// entries, the chains and the data the file system writes.
TEST(Fat12Layout, WritesOfTheFileSystemKeepTheirBytes) {
  MemoryDisk disk;
  FormatOptions options;
  options.label = "TESTDISK";
  options.withSystem = true;
  options.serial = 0x1234ABCD;
  options.clock = [] { return kNoon; };
  ASSERT_EQ(formatFloppy(disk, FloppyFormat::Mb1_44, options).error, 0);
  {
    Fat12FileSystem fs(disk, [] { return kNoon; });
    ASSERT_EQ(writeFile(fs, "\\A.TXT", pattern(3000, 1)), 0);
    ASSERT_EQ(fs.makeDirectory("\\SUB"), 0);
    ASSERT_EQ(writeFile(fs, "\\SUB\\B.DAT", pattern(700, 2)), 0);
    ASSERT_EQ(writeFile(fs, "\\C.TXT", "c"), 0);
    ASSERT_EQ(fs.removeFile("\\C.TXT"), 0);
    ASSERT_EQ(fs.makeDirectory("\\D1"), 0);
    ASSERT_EQ(fs.rename("\\SUB", "\\D1\\SUB"), 0);
    ASSERT_EQ(fs.rename("\\A.TXT", "\\D1\\SUB\\A2.TXT"), 0);
    ASSERT_EQ(fs.rename("\\D1\\SUB\\B.DAT", "\\D1\\SUB\\B2.DAT"), 0);
    ASSERT_EQ(writeFile(fs, "\\D1\\SUB\\A2.TXT", pattern(600, 3)), 0);
    ASSERT_EQ(fs.setAttributes("\\D1\\SUB\\B2.DAT", attr::kReadOnly | attr::kArchive), 0);
    ASSERT_EQ(writeFile(fs, "\\E.TXT", std::string(1, '\xE5')), 0);
  }
  const FloppyGeometry& g = floppyGeometry(FloppyFormat::Mb1_44);
  std::string& d = disk.bytes();
  const Where w = whereOf(g);
  const auto slots = kSectorBytes / 32;  // one cluster of a 1.44 MB disk
  const auto clusterAt = [&](std::uint16_t c) {
    return w.data + std::size_t{c - 2u} * kSectorBytes;
  };
  const std::uint16_t d1 = clusterOf(d, w.root, g.rootEntries, "D1         ");
  const std::uint16_t sub = clusterOf(d, clusterAt(d1), slots, "SUB        ");
  EXPECT_EQ(blankStamps(d, w.root, g.rootEntries), "");
  EXPECT_EQ(blankStamps(d, clusterAt(d1), slots), "");
  EXPECT_EQ(blankStamps(d, clusterAt(sub), slots), "");
  EXPECT_EQ(regionsOf(d, g), (Regions{"67b7f5d5de7d1a9a", "66732377fdd809f1", "a6f4e56b111a8b6b",
                                      "4f8273b15aed20f3"}));
}

// A label whose first character is E5h (σ) is refused before anything is written: E5h
// in its entry would mark it deleted and lose it, and the 05h that stands for E5h in a
// name is no label character for the field's tools.
TEST(Fat12Layout, ALabelStartingWithE5hIsRefused) {
  const std::string sigma = "σ"_cp437;
  ASSERT_EQ(sigma, "\xE5");
  for (const std::string& label : {sigma + "ABC", sigma}) {
    MemoryDisk disk = formattedDisk(FloppyFormat::Kb720, "OLD");
    const std::string before = disk.bytes();
    FormatOptions options;
    options.label = label;
    EXPECT_EQ(formatFloppy(disk, FloppyFormat::Mb1_44, options).error, DosError::InvalidName);
    EXPECT_TRUE(disk.bytes() == before) << "the old disk changed";
  }
  MemoryDisk disk;
  FormatOptions options;
  options.label = "A" + sigma;  // further on it is a label character like any other
  ASSERT_EQ(formatFloppy(disk, FloppyFormat::Mb1_44, options).error, 0);
  EXPECT_EQ(Fat12FileSystem(disk).label(), "A" + sigma);
}

}  // namespace
}  // namespace torvane::platform
