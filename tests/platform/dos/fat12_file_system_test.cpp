/*
 * Drives Fat12FileSystem over disks held in memory and checks the DOS error numbers, contents and
 * free space that come back. The fixture gives each test a newly formatted 1.44 MB disk and one
 * file system on it. Where a result has to be on the disk and not just remembered, a second file
 * system is built on the same disk and asked again. Other tests change the disk underneath a
 * running file system by protecting, removing or replacing it. The last test stops the disk after
 * every possible number of sector writes and looks at what is left.
 */
#include "torvane/platform/dos/fat12_file_system.hpp"

#include <gtest/gtest.h>

#include "tests/platform/dos/fat12_test_support.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using test_support::MemoryDisk;
using Names = std::vector<std::string>;

// `start` is the directory the walk begins in, and `trailing` marks a path that ended in a
// separator. Such a path must name a directory: the cases below accept it for \GAMES and refuse it
// with 76 for a file.
PathRequest request(std::string start, std::vector<std::string> components,
                    bool trailing = false) {
  PathRequest r;
  r.start = std::move(start);
  r.components = std::move(components);
  r.trailingSeparator = trailing;
  return r;
}

// `disk` has to stay declared before `fs`, which is built on it and is destroyed first. The fixed
// clock lets a test compare file times exactly.
struct Fat12 : ::testing::Test {
  MemoryDisk disk = formattedDisk();
  Fat12FileSystem fs{disk, [] { return kNoon; }};
  std::uint64_t freeBytes() {
    std::uint64_t free = 0, total = 0;
    // EXPECT_EQ and not ASSERT_EQ, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(fs.space(free, total), 0);
    return free;
  }
};

TEST_F(Fat12, FilesOfEverySizeComeBackAsWritten) {
  const std::uint64_t before = freeBytes();
  // The sizes sit on both sides of a sector border and include the empty file. They need 0, 1, 1,
  // 1, 2, 8 and 137 clusters, 150 together.
  const std::size_t sizes[] = {0, 1, 511, 512, 513, 4096, 70'000};
  std::uint64_t clusters = 0;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string path = "\\F" + std::to_string(i) + ".DAT";
    ASSERT_EQ(writeFile(fs, path, pattern(sizes[i], static_cast<unsigned>(i))), 0) << path;
    clusters += (sizes[i] + 511) / 512;
  }
  // The directory entries cost nothing here, because the root has its own area outside the data
  // clusters.
  EXPECT_EQ(freeBytes(), before - clusters * 512);
  // Read again through a file system that has seen nothing yet.
  Fat12FileSystem fresh(disk);
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string path = "\\F" + std::to_string(i) + ".DAT";
    EXPECT_EQ(readFile(fresh, path), pattern(sizes[i], static_cast<unsigned>(i))) << path;
    EntryInfo info;
    ASSERT_EQ(fresh.stat(path, info), 0);
    EXPECT_EQ(info.size, sizes[i]);
    EXPECT_EQ(info.kind, EntryKind::File);
    EXPECT_EQ(info.attributes, attr::kArchive);
    // `fresh` was given no clock, so this time can only have come from the directory entry on the
    // disk.
    EXPECT_EQ(info.modified_s, kNoon);
  }
  EXPECT_EQ(names(fresh, "\\"),
            (Names{"F0.DAT", "F1.DAT", "F2.DAT", "F3.DAT", "F4.DAT", "F5.DAT", "F6.DAT"}));
}

TEST_F(Fat12, WritesGrowAndTruncationShrinksTheChain) {
  FileHandle f;
  OpenMode rw;
  rw.write = rw.create = true;
  ASSERT_EQ(fs.open("\\GROW.BIN", rw, f), 0);
  // Taken after the file was created: an empty file owns a directory entry but no cluster, and
  // truncation must come back to this number.
  const std::uint64_t empty = freeBytes();
  std::size_t done = 0;
  ASSERT_EQ(f->writeAt(3000, "tail", done), 0);  // a gap of 3000 bytes first
  EXPECT_EQ(done, 4u);
  std::int64_t length = 0;
  ASSERT_EQ(f->length(length), 0);
  EXPECT_EQ(length, 3004);
  // 3004 bytes need six clusters, since five hold only 2560. The gap takes real clusters too, as
  // FAT has no way to leave a hole.
  EXPECT_EQ(freeBytes(), empty - 6 * 512);
  done = 0;
  ASSERT_EQ(f->writeAt(510, "ab", done), 0);  // across no sector border, inside the file
  done = 0;
  // Byte 1023 is the last of the second sector and 1024 the first of the third, so one write has
  // to change two sectors and keep their other bytes.
  ASSERT_EQ(f->writeAt(1023, "xy", done), 0);  // across a sector border
  ASSERT_EQ(f->close(), 0);
  // The gap in front of "tail" must read as zeros, not as whatever the clusters held before.
  std::string expected(3004, '\0');
  expected.replace(3000, 4, "tail");
  expected.replace(510, 2, "ab");
  expected.replace(1023, 2, "xy");
  EXPECT_EQ(readFile(fs, "\\GROW.BIN"), expected);

  OpenMode append;
  append.write = append.append = true;
  ASSERT_EQ(fs.open("\\GROW.BIN", append, f), 0);
  done = 0;
  ASSERT_EQ(f->writeAt(0, "END", done), 0);  // the position is ignored
  ASSERT_EQ(f->close(), 0);
  EXPECT_EQ(readFile(fs, "\\GROW.BIN"), expected + "END");

  OpenMode truncate;
  truncate.write = truncate.truncate = true;
  ASSERT_EQ(fs.open("\\GROW.BIN", truncate, f), 0);
  // The clusters are already free when open returns, before anything is written or closed.
  EXPECT_EQ(freeBytes(), empty);
  ASSERT_EQ(f->close(), 0);
  EXPECT_EQ(readFile(fs, "\\GROW.BIN"), "");
}

TEST_F(Fat12, ResolvesNamesAsDosDoes) {
  ASSERT_EQ(fs.makeDirectory("\\GAMES"), 0);
  ASSERT_EQ(fs.makeDirectory("\\GAMES\\TQ"), 0);
  ASSERT_EQ(writeFile(fs, "\\GAMES\\TQ\\QUEBEC.SAV", "q"), 0);
  struct Case {
    PathRequest request;
    int error;
    std::string path;
  };
  // A last name that does not exist is fine, as it may be about to be created, but a missing
  // directory on the way is 76. A malformed name is 64 at the end of the path and 76 in the
  // middle. Going up from the root stays at the root, and names come back in capitals.
  const Case cases[] = {
      {request("\\", {"games", "tq", "quebec.sav"}), 0, "\\GAMES\\TQ\\QUEBEC.SAV"},
      {request("\\GAMES", {"TQ", "..", "TQ", "new.txt"}), 0, "\\GAMES\\TQ\\NEW.TXT"},
      {request("\\GAMES\\TQ", {"..", "..", ".."}), 0, "\\"},
      {request("\\", {}), 0, "\\"},
      {request("\\", {"games"}, true), 0, "\\GAMES"},
      {request("\\", {"G\x84mes"}), 0, "\\G\x8E" "MES"},  // ä in capitals: Ä
      {request("\\", {"NAME."}), 0, "\\NAME"},
      {request("\\", {"games", "tq", "quebec.sav"}, true), 76, ""},
      {request("\\", {"games", "tq", "quebec.sav", "x"}), 76, ""},
      {request("\\", {"nothere", "x"}), 76, ""},
      {request("\\", {"nothere"}, true), 76, ""},
      {request("\\", {"longfilename.txt"}), 64, ""},
      {request("\\", {"a.b.c"}), 64, ""},
      {request("\\", {"file.text"}), 64, ""},
      {request("\\", {"what?.txt"}), 64, ""},
      {request("\\", {"toolongname", "x"}), 76, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    // Joins the start and the components with bars, as in \|games|tq|quebec.sav, so that a failure
    // shows which case it was.
    std::string what = c.request.start;
    for (const auto& comp : c.request.components) what += "|" + comp;
    EXPECT_EQ(fs.resolve(c.request, path), c.error) << what;
    if (c.error == 0) {
      EXPECT_EQ(path, c.path) << what;
    }
  }
}

TEST_F(Fat12, DirectoriesHoldDotEntriesAndGoOnlyWhenEmpty) {
  ASSERT_EQ(fs.makeDirectory("\\DATEN"), 0);
  // An existing name is 75, while a missing parent is 76.
  EXPECT_EQ(fs.makeDirectory("\\DATEN"), 75);
  EXPECT_EQ(fs.makeDirectory("\\NONE\\SUB"), 76);
  ASSERT_EQ(fs.makeDirectory("\\DATEN\\SUB"), 0);
  EXPECT_EQ(names(fs, "\\DATEN"), Names{"SUB"}) << "no . and ..";
  EntryInfo info;
  ASSERT_EQ(fs.stat("\\DATEN\\SUB", info), 0);
  EXPECT_EQ(info.kind, EntryKind::Directory);
  EXPECT_EQ(info.attributes, attr::kDirectory);

  // Sixteen entries fill the first cluster; the directory grows by more.
  for (int i = 0; i < 40; ++i) {
    // With "." and ".." the directory ends up with 42 entries, which at 16 to a cluster take three
    // clusters.
    ASSERT_EQ(writeFile(fs, "\\DATEN\\SUB\\F" + std::to_string(i), std::to_string(i)), 0) << i;
  }
  Fat12FileSystem fresh(disk);
  EXPECT_EQ(names(fresh, "\\DATEN\\SUB").size(), 40u);
  // F39 is entry 41, counted from 0, and so lies in the third cluster: the new file system finds
  // it only if the directory's chain was written correctly.
  EXPECT_EQ(readFile(fresh, "\\DATEN\\SUB\\F39"), "39");

  EXPECT_EQ(fs.removeDirectory("\\DATEN"), 75) << "not empty";
  for (int i = 0; i < 40; ++i) ASSERT_EQ(fs.removeFile("\\DATEN\\SUB\\F" + std::to_string(i)), 0);
  // The directory had grown to several clusters, yet it counts as empty once only "." and ".." are
  // left.
  ASSERT_EQ(fs.removeDirectory("\\DATEN\\SUB"), 0);
  ASSERT_EQ(fs.removeDirectory("\\DATEN"), 0);
  // The same missing directory is 76 when it is to be removed and 53 when stat asks for it below.
  // The root is refused with 75 even when nothing is in it.
  EXPECT_EQ(fs.removeDirectory("\\DATEN"), 76);
  EXPECT_EQ(fs.removeDirectory("\\"), 75);
  EXPECT_EQ(names(fs, "\\"), Names{});
  EXPECT_EQ(fs.stat("\\DATEN", info), 53);
}

TEST_F(Fat12, ListsWithoutTheLabelAndTellsLabelSerialAndSpace) {
  ASSERT_EQ(writeFile(fs, "\\A.TXT", "a"), 0);
  ASSERT_EQ(fs.makeDirectory("\\D"), 0);
  std::vector<DirEntry> entries;
  ASSERT_EQ(fs.list("\\", entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "A.TXT");
  EXPECT_EQ(entries[0].dosName, "A.TXT");
  EXPECT_EQ(entries[1].info.kind, EntryKind::Directory);
  EXPECT_FALSE(entries[0].info.sameFileAs(entries[1].info));
  EXPECT_EQ(fs.label(), "TESTDISK");
  EXPECT_EQ(fs.serialNumber(), 0x1234ABCDu);
  std::uint64_t free = 0, total = 0;
  ASSERT_EQ(fs.space(free, total), 0);
  // 2880 sectors less 1 for the boot sector, 18 for the two tables and 14 for the root leave 2847,
  // at one sector per cluster.
  EXPECT_EQ(total, 2847u * 512);
  // One cluster holds the single byte of A.TXT and one the entries of D.
  EXPECT_EQ(free, total - 2 * 512);
  EXPECT_EQ(fs.list("\\A.TXT", entries), 76);
  EXPECT_EQ(fs.list("\\NONE", entries), 76);
}

TEST_F(Fat12, RootDirectoryAndDiskFill) {
  // 224 slots, the label takes one.
  for (int i = 0; i < 223; ++i) ASSERT_EQ(writeFile(fs, "\\R" + std::to_string(i), ""), 0) << i;
  // The root cannot grow, so this is 61 although every data cluster is still free: the 223 files
  // are empty.
  EXPECT_EQ(writeFile(fs, "\\ONEMORE", ""), 61);
  EXPECT_EQ(fs.makeDirectory("\\ONEMORE"), 61);
  EXPECT_EQ(names(fs, "\\").size(), 223u);
  ASSERT_EQ(fs.removeFile("\\R0"), 0);
  // This works only if the slot R0 gave up is used again.
  ASSERT_EQ(fs.makeDirectory("\\BIG"), 0);

  FileHandle f;
  OpenMode mode;
  mode.write = mode.create = true;
  ASSERT_EQ(fs.open("\\BIG\\ALL.BIN", mode, f), 0);
  // More than the 1,457,664 bytes the whole data area holds, so the write must run out of room.
  const std::string bytes = pattern(1'500'000);
  std::size_t done = 0;
  EXPECT_EQ(f->writeAt(0, bytes, done), 61);
  // One cluster less than the disk has, because \BIG itself takes one.
  EXPECT_EQ(done, 2846u * 512) << "as much as fits is written";
  EXPECT_EQ(freeBytes(), 0u);
  EXPECT_EQ(f->writeAt(done, bytes, done), 61) << "a retry goes on where it stopped, and fails";
  ASSERT_EQ(f->close(), 0);
  EXPECT_EQ(readFile(fs, "\\BIG\\ALL.BIN"), bytes.substr(0, 2846u * 512));
  // \BIG still has free slots, but the new directory needs a cluster for its own entries.
  EXPECT_EQ(fs.makeDirectory("\\BIG\\SUB"), 61);
  ASSERT_EQ(fs.removeFile("\\BIG\\ALL.BIN"), 0);
  EXPECT_EQ(freeBytes(), 2846u * 512);
}

TEST_F(Fat12, RefusesWhatDosRefuses) {
  ASSERT_EQ(writeFile(fs, "\\RO.TXT", "keep"), 0);
  ASSERT_EQ(fs.setAttributes("\\RO.TXT", attr::kReadOnly | attr::kHidden), 0);
  ASSERT_EQ(fs.makeDirectory("\\DIR"), 0);
  FileHandle f;
  OpenMode write;
  write.write = true;
  OpenMode create = write;
  create.create = true;
  EXPECT_EQ(fs.open("\\RO.TXT", write, f), 75);
  EXPECT_EQ(fs.removeFile("\\RO.TXT"), 75);
  EXPECT_EQ(fs.open("\\DIR", {}, f), 75);
  EXPECT_EQ(fs.open("\\", {}, f), 75);
  EXPECT_EQ(fs.removeFile("\\DIR"), 75);
  EXPECT_EQ(fs.open("\\MISSING", {}, f), 53);
  EXPECT_EQ(fs.removeFile("\\MISSING"), 53);
  EXPECT_EQ(fs.rename("\\MISSING", "\\X"), 53);
  EXPECT_EQ(fs.rename("\\DIR", "\\RO.TXT"), 58);
  // Moving a directory below itself would cut it off from the root, together with everything in
  // it.
  EXPECT_EQ(fs.rename("\\DIR", "\\DIR\\IN"), 75) << "into itself";
  // These two bits say what kind of entry it is, so they cannot be put on a file. A directory may
  // pass its own bit along, as \DIR does at the end.
  EXPECT_EQ(fs.setAttributes("\\RO.TXT", attr::kDirectory), 5);
  EXPECT_EQ(fs.setAttributes("\\RO.TXT", attr::kVolumeLabel), 5);

  ASSERT_EQ(fs.open("\\RO.TXT", {}, f), 0) << "reading a read-only file is fine";
  std::size_t done = 0;
  EXPECT_EQ(f->writeAt(0, "x", done), 75) << "not opened for writing";
  ASSERT_EQ(fs.open("\\OPEN.TXT", create, f), 0);
  EXPECT_EQ(fs.removeFile("\\OPEN.TXT"), 75) << "an open file keeps its clusters";
  ASSERT_EQ(f->close(), 0);
  // A closed handle stays usable as an object but answers 52, to a second close as well as to a
  // read.
  EXPECT_EQ(f->close(), 52);
  std::size_t got = 0;
  char c;
  EXPECT_EQ(f->readAt(0, {&c, 1}, got), 52);
  EXPECT_EQ(fs.removeFile("\\OPEN.TXT"), 0);

  EntryInfo info;
  // The read-only bit does not stop its own removal. The new attributes replace the old set, so
  // the hidden bit goes as well.
  ASSERT_EQ(fs.setAttributes("\\RO.TXT", attr::kArchive), 0);
  ASSERT_EQ(fs.stat("\\RO.TXT", info), 0);
  EXPECT_EQ(info.attributes, attr::kArchive);
  ASSERT_EQ(fs.setAttributes("\\DIR", attr::kHidden | attr::kDirectory), 0);
  ASSERT_EQ(fs.stat("\\DIR", info), 0);
  EXPECT_EQ(info.attributes, attr::kHidden | attr::kDirectory);
}

TEST_F(Fat12, NoDiskProtectedDiskAndUnformattedDisk) {
  ASSERT_EQ(writeFile(fs, "\\HERE.TXT", "here"), 0);
  FileHandle f;
  OpenMode create;
  create.write = create.create = true;
  EntryInfo info;
  // Protection is switched on under a running file system, which has to notice it at the next
  // change. Reading goes on as before.
  disk.protectedDisk = true;
  EXPECT_EQ(readFile(fs, "\\HERE.TXT"), "here");
  EXPECT_EQ(fs.open("\\NEW.TXT", create, f), 70);
  // The file exists and nothing has been written yet: the refusal comes with the open, not with
  // the first write.
  EXPECT_EQ(fs.open("\\HERE.TXT", create, f), 70);
  EXPECT_EQ(fs.removeFile("\\HERE.TXT"), 70);
  EXPECT_EQ(fs.makeDirectory("\\D"), 70);
  EXPECT_EQ(fs.rename("\\HERE.TXT", "\\THERE.TXT"), 70);
  EXPECT_EQ(fs.setAttributes("\\HERE.TXT", attr::kHidden), 70);
  disk.protectedDisk = false;

  disk.present = false;
  EXPECT_EQ(fs.stat("\\HERE.TXT", info), 71);
  EXPECT_EQ(fs.open("\\NEW.TXT", create, f), 71);
  EXPECT_EQ(fs.label(), "");
  disk.present = true;

  // A disk is in the drive but holds no bytes, which is 57, unlike the empty drive's 71.
  disk.replace("");
  EXPECT_EQ(fs.stat("\\HERE.TXT", info), 57);
  EXPECT_EQ(fs.open("\\NEW.TXT", create, f), 57);
  std::uint64_t free = 0, total = 0;
  EXPECT_EQ(fs.space(free, total), 57);
}

TEST_F(Fat12, ADiskChangeDropsWhatWasReadAndTheOpenFiles) {
  ASSERT_EQ(writeFile(fs, "\\OLD.TXT", "old"), 0);
  FileHandle f;
  ASSERT_EQ(fs.open("\\OLD.TXT", {}, f), 0);
  // The other disk has another format as well, so keeping the old layout would look for its tables
  // and root in the wrong sectors.
  MemoryDisk other = formattedDisk(FloppyFormat::Kb720, "OTHER");
  {
    Fat12FileSystem otherFs(other);
    ASSERT_EQ(writeFile(otherFs, "\\NEW.TXT", "new"), 0);
  }
  disk.replace(other.bytes());
  EXPECT_EQ(names(fs, "\\"), Names{"NEW.TXT"});
  EXPECT_EQ(fs.label(), "OTHER");
  std::size_t got = 0;
  char buffer[8];
  // The handle must not read the old cluster numbers from the new disk, where they belong to
  // something else. Closing it still succeeds, as nothing is waiting to be written.
  EXPECT_EQ(f->readAt(0, buffer, got), 57) << "the file was on the other disk";
  EXPECT_EQ(f->close(), 0);
}

TEST_F(Fat12, RenamesInPlaceAndAcrossDirectories) {
  ASSERT_EQ(fs.makeDirectory("\\A"), 0);
  ASSERT_EQ(fs.makeDirectory("\\A\\INNER"), 0);
  ASSERT_EQ(fs.makeDirectory("\\B"), 0);
  ASSERT_EQ(writeFile(fs, "\\A\\INNER\\DEEP.TXT", "deep"), 0);
  ASSERT_EQ(writeFile(fs, "\\A\\NOTE.TXT", "note"), 0);
  FileHandle open;
  OpenMode rw;
  rw.write = true;
  ASSERT_EQ(fs.open("\\A\\NOTE.TXT", rw, open), 0);

  ASSERT_EQ(fs.rename("\\A\\NOTE.TXT", "\\B\\MOVED.TXT"), 0);
  std::size_t done = 0;
  // The handle was opened under the old path. Its write makes the file longer, so the new size has
  // to reach the entry in \B and not the slot left behind in \A.
  ASSERT_EQ(open->writeAt(4, "!", done), 0) << "an open file follows its entry";
  ASSERT_EQ(open->close(), 0);
  EXPECT_EQ(readFile(fs, "\\B\\MOVED.TXT"), "note!");
  ASSERT_EQ(fs.rename("\\A\\INNER", "\\B\\IN2"), 0);
  ASSERT_EQ(fs.rename("\\B\\IN2\\DEEP.TXT", "\\B\\IN2\\SHALLOW.TXT"), 0);

  Fat12FileSystem fresh(disk);
  EXPECT_EQ(names(fresh, "\\A"), Names{});
  EXPECT_EQ(names(fresh, "\\B"), (Names{"MOVED.TXT", "IN2"}));
  EXPECT_EQ(readFile(fresh, "\\B\\IN2\\SHALLOW.TXT"), "deep");
  std::string path;
  // From the moved directory ".." has to lead to \B, not back to \A where it was made.
  ASSERT_EQ(fresh.resolve(request("\\B\\IN2", {"..", "MOVED.TXT"}), path), 0);
  EXPECT_EQ(path, "\\B\\MOVED.TXT");
  // Both spellings are the same name in capitals, so the target that already exists is the file
  // itself and must give neither 58 nor a lost entry.
  ASSERT_EQ(fs.rename("\\B\\MOVED.TXT", "\\B\\moved.txt"), 0) << "to itself";
  EXPECT_EQ(readFile(fs, "\\B\\MOVED.TXT"), "note!");
}

TEST_F(Fat12, TwoHandlesShareOneFile) {
  FileHandle a, b;
  OpenMode rw;
  rw.write = rw.create = true;
  ASSERT_EQ(fs.open("\\SHARED", rw, a), 0);
  ASSERT_EQ(fs.open("\\SHARED", rw, b), 0);
  std::size_t done = 0;
  ASSERT_EQ(a->writeAt(0, pattern(2000), done), 0);
  std::int64_t length = 0;
  // `b` was opened while the file was empty and has to see the length that `a` wrote, so the size
  // cannot be kept per handle.
  ASSERT_EQ(b->length(length), 0);
  EXPECT_EQ(length, 2000);
  EntryInfo ia, ib;
  ASSERT_EQ(a->info(ia), 0);
  ASSERT_EQ(b->info(ib), 0);
  EXPECT_TRUE(ia.sameFileAs(ib));
  ASSERT_EQ(a->close(), 0);
  ASSERT_EQ(b->close(), 0);
}

// A machine switched off between any two sector writes leaves a disk whose files read
// back whole, with their old or their new content, never another file's clusters.
TEST(Fat12Order, EveryStopBetweenTwoWritesLeavesTheFilesWhole) {
  MemoryDisk base = formattedDisk();
  {
    Fat12FileSystem fs(base);
    ASSERT_EQ(fs.makeDirectory("\\SUB"), 0);
    ASSERT_EQ(writeFile(fs, "\\KEEP.TXT", pattern(3000, 1)), 0);
    ASSERT_EQ(writeFile(fs, "\\GROW.TXT", pattern(700, 2)), 0);
  }
  const std::string grown = pattern(700, 2) + pattern(5000, 3);
  // The steps cover growing a file, creating one, moving one between directories and deleting one.
  // Work stops at the first error, as a program would when the disk fails under it.
  auto work = [&](FileSystem& fs) {
    FileHandle f;
    OpenMode append;
    append.write = append.append = true;
    if (fs.open("\\GROW.TXT", append, f) != 0) return;
    std::size_t done = 0;
    if (f->writeAt(0, pattern(5000, 3), done) != 0) return;
    (void)f->close();  // may be cut short: what it says is not the point here
    if (writeFile(fs, "\\SUB\\NEW.TXT", pattern(1500, 4)) != 0) return;
    if (fs.rename("\\KEEP.TXT", "\\SUB\\KEPT.TXT") != 0) return;
    (void)fs.removeFile("\\GROW.TXT");
  };
  long total = 0;
  {
    MemoryDisk full(base.bytes());
    Fat12FileSystem fs(full);
    work(fs);
    // The uncut run tells how many writes there are to stop between. The check below keeps the
    // loop from passing with next to nothing to cut.
    total = full.writes;
  }
  ASSERT_GT(total, 10);
  // Runs from no write at all up to `total`, where the work gets through uncut.
  for (long cut = 0; cut <= total; ++cut) {
    MemoryDisk disk(base.bytes());
    disk.writesLeft = cut;
    {
      // The file system is gone before the limit is lifted, so it cannot finish its work with late
      // writes.
      Fat12FileSystem fs(disk);
      work(fs);
    }
    disk.writesLeft = -1;
    Fat12FileSystem after(disk);
    const std::string grow = readFile(after, "\\GROW.TXT");
    // Either the old content, or the old with all 5000 new bytes, or no file once it was deleted.
    // A part of the new bytes would mean the size was written before the work was complete.
    EXPECT_TRUE(grow == pattern(700, 2) || grow == grown || grow == "error 53") << "cut " << cut;
    const std::string added = readFile(after, "\\SUB\\NEW.TXT");
    // An empty file is allowed: the entry may be on the disk before its content is.
    EXPECT_TRUE(added == "error 53" || added == "" || added == pattern(1500, 4)) << "cut " << cut;
    const std::string keep = readFile(after, "\\KEEP.TXT");
    const std::string kept = readFile(after, "\\SUB\\KEPT.TXT");
    const bool moved = kept == pattern(3000, 1);
    EXPECT_TRUE(keep == pattern(3000, 1) || moved || (keep == "error 53" && kept == "error 53"))
        << "cut " << cut << ": lost on the way, never twice";
    // Two entries on one chain would make both unreadable and let a later delete free clusters
    // still in use. A stop in the middle of the move may therefore lose the file but not double
    // it.
    EXPECT_FALSE(moved && keep == pattern(3000, 1)) << "cut " << cut;
  }
}

}  // namespace
}  // namespace torvane::platform
