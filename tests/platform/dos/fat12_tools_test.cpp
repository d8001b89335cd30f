// The FAT12 file system checked with the field's own tools: fsck.fat finds nothing to mend
// after our writes, mtools reads what we wrote, and we read what mtools wrote. Skipped
// where dosfstools or mtools are missing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/platform/dos/fat12_test_support.hpp"
#include "tests/support/dos_tools.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;
using Names = std::vector<std::string>;
using namespace test_support::dos_tools;

// An image file formatted by us, in a drive.
struct ImageFile {
  // The order of the members matters: path is built from dir, and since members are destroyed in
  // reverse order, the drive goes before the folder its image lies in.
  TempDir dir;
  std::string path = dir / "disk.img";
  // The drive is a 1.44 MB one whatever format the constructor is given, so the other three
  // formats are written through it as well.
  FloppyDrive drive{FloppyFormat::Mb1_44};
  ImageFile(FloppyFormat format = FloppyFormat::Mb1_44, bool withSystem = false) {
    writeAll(path);
    // GoogleTest's ASSERT macros cannot stand in a constructor, so a failed insert or format is
    // recorded here and the test body still runs.
    EXPECT_EQ(drive.insert(path), 0);
    FormatOptions options;
    options.label = "TORVANE";
    options.withSystem = withSystem;
    EXPECT_EQ(formatFloppy(drive, format, options).error, 0);
  }
};

// Runs all eight pairs of format and system option, each on a fresh image, and judges the image
// file by its size and boot sector, by fsck.fat, and by what mtools shows.
TEST(Fat12Tools, EveryFormatPassesFsckAndShowsInMtools) {
  REQUIRE_TOOLS();
  for (const auto format : {FloppyFormat::Kb360, FloppyFormat::Mb1_2, FloppyFormat::Kb720,
                            FloppyFormat::Mb1_44}) {
    for (const bool withSystem : {false, true}) {
      ImageFile image(format, withSystem);
      const std::string what = "format " + std::to_string(static_cast<int>(format)) +
                               (withSystem ? " with system" : "");
      // The disk is still in the drive: the bytes must have reached the file without an eject.
      const std::string bytes = readAll(image.path);
      EXPECT_EQ(bytes.size(), floppyGeometry(format).bytes()) << what;
      EXPECT_EQ(floppyFormatOfBootSector(reinterpret_cast<const std::uint8_t*>(bytes.data())),
                format)
          << what;
      const ToolRun check = fsck(image.path);
      EXPECT_EQ(check.status, 0) << what << "\n" << check.output;
      // With -a mdir lists hidden files too, so a plain disk cannot pass by merely hiding
      // TVBIOS.SYS.
      const ToolRun dir = run("mdir -a -i " + inQuotes(image.path) + " ::/");
      EXPECT_EQ(dir.status, 0) << what << "\n" << dir.output;
      EXPECT_NE(dir.output.find("Volume in drive : is TORVANE"), std::string::npos) << dir.output;
      EXPECT_EQ(dir.output.find("TVBIOS   SYS") != std::string::npos, withSystem) << dir.output;
      if (withSystem) {
        const ToolRun type = run("mtype -i " + inQuotes(image.path) + " ::/TVDOS.SYS");
        EXPECT_EQ(type.output, systemFiles()[1].bytes) << what;
      }
    }
  }
}

TEST(Fat12Tools, MtoolsReadsWhatWeWrote) {
  REQUIRE_TOOLS();
  ImageFile image;
  const std::string big = pattern(70'000, 5);
  {
    Fat12FileSystem fs(image.drive);
    ASSERT_EQ(fs.makeDirectory("\\DATA"), 0);
    ASSERT_EQ(fs.makeDirectory("\\DATA\\SUB"), 0);
    ASSERT_EQ(fs.makeDirectory("\\OLD"), 0);
    ASSERT_EQ(writeFile(fs, "\\README.TXT", "Hallo\r\n"), 0);
    // At one sector of 512 bytes to a cluster, 200,000 bytes take 391 clusters and the 70,000 of
    // the next write only 137, so 254 have to be given back to the table.
    ASSERT_EQ(writeFile(fs, "\\DATA\\BIG.BIN", pattern(200'000, 9)), 0);
    ASSERT_EQ(writeFile(fs, "\\DATA\\BIG.BIN", big), 0);  // shrinks the chain
    ASSERT_EQ(writeFile(fs, "\\GONE.TXT", pattern(5000)), 0);
    ASSERT_EQ(fs.removeFile("\\GONE.TXT"), 0);
    // A cluster holds 16 entries of 32 bytes and the subdirectory's first two are . and .., so the
    // fifteenth file needs a second cluster, and the thirtieth fills it: 32 entries in all.
    for (int i = 0; i < 30; ++i) {  // the subdirectory grows past one cluster
      ASSERT_EQ(writeFile(fs, "\\DATA\\SUB\\N" + std::to_string(i) + ".TXT", std::to_string(i)), 0);
    }
    ASSERT_EQ(fs.rename("\\DATA\\SUB", "\\OLD\\MOVED"), 0);
    ASSERT_EQ(fs.setAttributes("\\README.TXT", attr::kHidden | attr::kReadOnly), 0);
  }
  const ToolRun check = fsck(image.path);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(run("mtype -i " + inQuotes(image.path) + " ::/README.TXT").output, "Hallo\r\n");
  const std::string copy = image.dir / "big.copy";
  ASSERT_EQ(run("mcopy -n -i " + inQuotes(image.path) + " ::/DATA/BIG.BIN " + inQuotes(copy)).status, 0);
  EXPECT_EQ(readAll(copy), big);
  // N29.TXT was written last, so finding it shows that the moved directory kept its whole chain of
  // clusters.
  const ToolRun moved = run("mdir -b -i " + inQuotes(image.path) + " ::/OLD/MOVED");
  EXPECT_NE(moved.output.find("N29.TXT"), std::string::npos) << moved.output;
  EXPECT_EQ(run("mtype -i " + inQuotes(image.path) + " ::/OLD/MOVED/N17.TXT").output, "17");
  const ToolRun attributes = run("mattrib -i " + inQuotes(image.path) + " ::/README.TXT");
  EXPECT_NE(attributes.output.find("R"), std::string::npos) << attributes.output;
  EXPECT_NE(attributes.output.find("H"), std::string::npos) << attributes.output;
}

TEST(Fat12Tools, WeReadWhatMtoolsWrote) {
  REQUIRE_TOOLS();
  TempDir dir;
  const std::string img = dir / "mkfs.img";
  // The size is counted in blocks of 1024 bytes: 1440 of them make 1,474,560 bytes, a 1.44 MB
  // disk.
  ASSERT_EQ(run("mkfs.fat -C -n MKFSDISK " + inQuotes(img) + " 1440").status, 0);
  writeAll(dir / "lower.txt", "small letters");
  writeAll(dir / "a long name.text", "long");
  const std::string data = pattern(50'000, 7);
  writeAll(dir / "data.bin", data);
  const std::string i = " -i " + inQuotes(img);
  ASSERT_EQ(run("mmd" + i + " ::/DIR ::/DIR/DEEP").status, 0);
  ASSERT_EQ(run("mcopy" + i + " " + inQuotes(dir / "data.bin") + " ::/DIR/DEEP/DATA.BIN").status, 0);
  ASSERT_EQ(run("mcopy" + i + " " + inQuotes(dir / "lower.txt") + " ::/").status, 0);
  ASSERT_EQ(run("mcopy" + i + " " + inQuotes(dir / "a long name.text") + " ::/").status, 0);

  FloppyDrive drive(FloppyFormat::Mb1_44);
  ASSERT_EQ(drive.insert(img), 0);
  Fat12FileSystem fs(drive);
  EXPECT_EQ(fs.label(), "MKFSDISK");
  // The short name of "a long name.text" drops the spaces, keeps six letters before ~1 and cuts
  // the extension to TEX. The entries that hold the long name must not be listed as files.
  EXPECT_EQ(names(fs, "\\"), (Names{"DIR", "LOWER.TXT", "ALONGN~1.TEX"}))
      << "long names are seen by their short names";
  EXPECT_EQ(readFile(fs, "\\DIR\\DEEP\\DATA.BIN"), data);
  EXPECT_EQ(readFile(fs, "\\lower.txt"), "small letters");
  EXPECT_EQ(readFile(fs, "\\ALONGN~1.TEX"), "long");

  // Our changes leave no long name behind without its entry.
  ASSERT_EQ(fs.removeFile("\\LOWER.TXT"), 0);
  ASSERT_EQ(fs.rename("\\ALONGN~1.TEX", "\\DIR\\SHORT.TXT"), 0);
  ASSERT_EQ(writeFile(fs, "\\DIR\\DEEP\\DATA.BIN", "rewritten"), 0);
  drive.eject();
  const ToolRun check = fsck(img);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(run("mtype" + i + " ::/DIR/SHORT.TXT").output, "long");
  EXPECT_EQ(run("mtype" + i + " ::/DIR/DEEP/DATA.BIN").output, "rewritten");
}

TEST(Fat12Tools, WritesFromOutsideWhileInsertedAreSeen) {
  REQUIRE_TOOLS();
  ImageFile image;
  // The file system is made before mcopy runs and is used again after it, so what it has read of
  // the disk by then is out of date.
  Fat12FileSystem fs(image.drive);
  ASSERT_EQ(writeFile(fs, "\\OURS.TXT", "ours"), 0);
  writeAll(image.dir / "theirs.txt", "theirs");
  ASSERT_EQ(run("mcopy -i " + inQuotes(image.path) + " " + inQuotes(image.dir / "theirs.txt") +
                " ::/THEIRS.TXT")
                .status,
            0);
  EXPECT_EQ(readFile(fs, "\\THEIRS.TXT"), "theirs");
  // A free cluster picked from an old copy of the table could be one that THEIRS.TXT now holds;
  // fsck.fat would report the two files as sharing it.
  ASSERT_EQ(writeFile(fs, "\\MORE.TXT", "more"), 0);
  const ToolRun check = fsck(image.path);
  EXPECT_EQ(check.status, 0) << check.output;
}

// Stopped between any two sector writes, the disk needs at most its unused clusters
// reclaimed, one copy of the table taken over, or a chain that grew before its entry did
// cut back to the entry's size; never a file cut short or cross-linked.
TEST(Fat12Tools, AStopBetweenTwoWritesLeavesOnlyUnusedClusters) {
  REQUIRE_TOOLS();
  test_support::MemoryDisk base = formattedDisk(FloppyFormat::Kb720);
  {
    Fat12FileSystem fs(base);
    ASSERT_EQ(fs.makeDirectory("\\SUB"), 0);
    ASSERT_EQ(writeFile(fs, "\\KEEP.TXT", pattern(3000, 1)), 0);
    ASSERT_EQ(writeFile(fs, "\\GROW.TXT", pattern(700, 2)), 0);
  }
  // Gives up at the first step that fails, so once the disk takes no more writes the later steps
  // are not tried on top of a half-done one.
  auto work = [](FileSystem& fs) {
    FileHandle f;
    OpenMode append;
    append.write = append.append = true;
    if (fs.open("\\GROW.TXT", append, f) != 0) return;
    std::size_t done = 0;
    if (f->writeAt(0, pattern(9000, 3), done) != 0) return;
    if (f->close() != 0) return;
    if (fs.makeDirectory("\\SUB\\NEW") != 0) return;
    if (writeFile(fs, "\\SUB\\NEW\\F.TXT", pattern(1500, 4)) != 0) return;
    if (fs.rename("\\KEEP.TXT", "\\SUB\\KEPT.TXT") != 0) return;
    (void)fs.removeFile("\\GROW.TXT");
  };
  // A run without a limit counts the sector writes, and that count sets the range of the cuts
  // below.
  long total = 0;
  {
    test_support::MemoryDisk full(base.bytes());
    Fat12FileSystem fs(full);
    work(fs);
    total = full.writes;
  }
  TempDir dir;
  const std::string img = dir / "cut.img";
  // Both ends belong to the range: at 0 nothing of the work is written, at total all of it, which
  // makes total + 1 disks.
  for (long cut = 0; cut <= total; ++cut) {
    test_support::MemoryDisk disk(base.bytes());
    disk.writesLeft = cut;
    {
      Fat12FileSystem fs(disk);
      work(fs);
    }
    writeAll(img, disk.bytes());
    const ToolRun check = fsck(img);
    if (check.status == 0) continue;
    // Every complaint is of unused clusters or of the two tables differing.
    std::size_t at = 0;
    while (at < check.output.size()) {
      const std::size_t end = check.output.find('\n', at);
      // Without a further newline end is npos and substr takes the rest. For a, newline, b the
      // first round gives a and sets at to 2, the second gives b and sets it to 3, the size, which
      // ends the loop.
      const std::string line = check.output.substr(at, end - at);
      at = end == std::string::npos ? check.output.size() : end + 1;
      // Only listed messages pass, so a message of fsck.fat that is not known here fails the test.
      // rfind with position 0 matches at the start of the line alone.
      const bool harmless = line.empty() || line.rfind("fsck.fat", 0) == 0 ||
                            line.rfind("/", 0) == 0 ||  // the name of the file meant next
                            has(line, "Reclaimed") || has(line, "FATs differ") ||
                            has(line, "Using first FAT") || has(line, "cluster chain length is >") ||
                            has(line, "Truncating file to") || has(line, "Leaving filesystem");
      EXPECT_TRUE(harmless) << "cut " << cut << ": " << line << "\n" << check.output;
    }
  }
}

}  // namespace
}  // namespace torvane::platform
