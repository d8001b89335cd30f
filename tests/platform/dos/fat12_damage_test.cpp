// Damaged disks are outside input: every kind of damage is an error (57), never a crash
// or a hang, and the sound files beside it stay readable.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/dos/fat12_test_support.hpp"

namespace torvane::platform {
namespace {

using namespace fat12_test;
using test_support::MemoryDisk;

// The 1.44 MB layout: table at sector 1 (two copies of 9), root at 19, data at 33.
constexpr std::size_t kTable = 512, kTableBytes = 9 * 512, kRoot = 19 * 512;

// Table entries are 12 bits wide, so two share three bytes and entry c starts at byte c + c / 2.
// For c = 3 that is byte 4: with v = 0xFF7 the high half of byte 4 becomes 7 and byte 5 becomes
// 0xFF, while the low half of byte 4, which belongs to entry 2, is kept. Both copies get the same
// value, so a test sees the damage itself and not two tables that disagree. v has to fit in 12
// bits.
void setEntry(std::string& d, std::uint32_t c, std::uint16_t v) {
  for (std::size_t copy = 0; copy < 2; ++copy) {
    auto* t = reinterpret_cast<std::uint8_t*>(d.data() + kTable + copy * kTableBytes);
    const std::size_t at = c + c / 2;
    if (c & 1) {
      t[at] = static_cast<std::uint8_t>((t[at] & 0x0F) | ((v << 4) & 0xF0));
      t[at + 1] = static_cast<std::uint8_t>(v >> 4);
    } else {
      t[at] = static_cast<std::uint8_t>(v & 0xFF);
      t[at + 1] = static_cast<std::uint8_t>((t[at + 1] & 0xF0) | ((v >> 8) & 0x0F));
    }
  }
}
std::size_t slot(std::size_t index) { return kRoot + index * 32; }
// The start cluster is stored low byte first at offset 26 of the entry. Reading through uint8_t
// keeps a byte of 0x80 or more from being sign-extended into the high byte.
std::uint16_t clusterOfSlot(const std::string& d, std::size_t index) {
  const auto* e = reinterpret_cast<const std::uint8_t*>(d.data() + slot(index));
  return static_cast<std::uint16_t>(e[26] | (e[27] << 8));
}
void setClusterOfSlot(std::string& d, std::size_t index, std::uint16_t c) {
  d[slot(index) + 26] = static_cast<char>(c & 0xFF);
  d[slot(index) + 27] = static_cast<char>(c >> 8);
}

// Root slots: 0 the label, 1 A.TXT (3 clusters), 2 B.TXT (2), 3 directory D holding X.TXT.
struct Damaged : ::testing::Test {
  MemoryDisk sound = formattedDisk();
  std::uint16_t a = 0, b = 0, d = 0;
  void SetUp() override {
    Fat12FileSystem fs(sound);
    ASSERT_EQ(writeFile(fs, "\\A.TXT", pattern(1500, 1)), 0);
    ASSERT_EQ(writeFile(fs, "\\B.TXT", pattern(1000, 2)), 0);
    ASSERT_EQ(fs.makeDirectory("\\D"), 0);
    ASSERT_EQ(writeFile(fs, "\\D\\X.TXT", "x"), 0);
    // The start clusters are read from the image itself, so the damage below is aimed without help
    // from the code under test.
    a = clusterOfSlot(sound.bytes(), 1);
    b = clusterOfSlot(sound.bytes(), 2);
    d = clusterOfSlot(sound.bytes(), 3);
    // The cases count on chains without gaps: 1500 bytes take clusters 2, 3 and 4, and 1000 bytes
    // take 5 and 6. If allocation changed, a + 1 or b + 1 would hit the wrong entry, so the
    // fixture stops here.
    ASSERT_EQ(a, 2);
    ASSERT_EQ(b, 5);
  }
};

TEST_F(Damaged, BrokenChainsAreUnreadableAndTheRestStaysSound) {
  // The three flags say which of A.TXT, B.TXT and \D\X.TXT must fail. Damage that makes two owners
  // share a cluster breaks both, since neither can be shown to be the rightful one.
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool aBroken, bBroken, dBroken;
  };
  // With a = 2 and b = 5 the loop is 4 back to 2, and the joined chains are 6 leading to 3. The
  // disk has 2847 data clusters, numbered 2 to 2848, so 0xF00 (3840) and 4000 lie outside, while
  // 2000 is in range but free.
  const Case cases[] = {
      {"a loop back to the start", [&](std::string& s) { setEntry(s, a + 2, a); }, true, false, false},
      {"a cluster leading to itself", [&](std::string& s) { setEntry(s, a + 1, a + 1); }, true, false, false},
      {"a reserved value", [&](std::string& s) { setEntry(s, a + 1, 0xFF0); }, true, false, false},
      {"past the last cluster", [&](std::string& s) { setEntry(s, a, 0xF00); }, true, false, false},
      {"a free cluster inside", [&](std::string& s) { setEntry(s, a + 1, 2000); }, true, false, false},
      {"a bad cluster inside", [&](std::string& s) { setEntry(s, a, 0xFF7); }, true, false, false},
      {"chains running together", [&](std::string& s) { setEntry(s, b + 1, a + 1); }, true, true, false},
      {"two entries on one start", [&](std::string& s) { setClusterOfSlot(s, 2, a); }, true, true, false},
      {"a start out of range", [&](std::string& s) { setClusterOfSlot(s, 1, 4000); }, true, false, false},
      {"a directory on a file's clusters", [&](std::string& s) { setClusterOfSlot(s, 3, a); }, true, false, true},
      {"a directory chain in a loop", [&](std::string& s) { setEntry(s, d, d); }, false, false, true},
      {"a directory without clusters", [&](std::string& s) { setClusterOfSlot(s, 3, 0); }, false, false, true},
  };
  for (const Case& c : cases) {
    MemoryDisk disk(sound.bytes());
    // The damage goes in before the file system is built, so nothing can have been remembered from
    // the sound state.
    c.damage(disk.bytes());
    Fat12FileSystem fs(disk);
    const auto expect = [&](const char* path, const std::string& content, bool broken) {
      // The directory may be visited first or not at all: the result is the same.
      const std::string got = readFile(fs, path);
      if (broken) {
        EXPECT_EQ(got, "error 57") << c.what << ": " << path;
      } else {
        EXPECT_EQ(got, content) << c.what << ": " << path;
      }
    };
    EXPECT_EQ(names(fs, "\\").size(), 3u) << c.what << ": the root still lists";
    // A broken directory is read before the files and a sound one after them. In the case where D
    // starts on A.TXT's clusters, A.TXT must therefore still fail after D was tried first.
    const bool dFirst = c.dBroken;
    if (dFirst) expect("\\D\\X.TXT", "x", true);
    expect("\\A.TXT", pattern(1500, 1), c.aBroken);
    expect("\\B.TXT", pattern(1000, 2), c.bBroken);
    if (!dFirst) expect("\\D\\X.TXT", "x", false);
    if (c.aBroken) {
      // Nothing is written into or freed from a broken chain.
      const std::string before = disk.bytes();
      FileHandle f;
      OpenMode append;
      append.write = append.append = true;
      EXPECT_EQ(fs.open("\\A.TXT", append, f), 57) << c.what;
      EXPECT_EQ(fs.removeFile("\\A.TXT"), 57) << c.what;
      // Comparing the whole image also catches a refusal that comes too late, after a table entry
      // or a directory slot was already changed.
      EXPECT_EQ(disk.bytes(), before) << c.what;
    }
  }
}

TEST_F(Damaged, NewFilesTakeNoClusterThatADamagedEntryClaims) {
  std::string s = sound.bytes();
  setEntry(s, 1000, 9);          // a stray entry leads to free cluster 9
  setClusterOfSlot(s, 2, 10);    // B.TXT starts at free cluster 10 (its own chain lost)
  MemoryDisk disk(s);
  Fat12FileSystem fs(disk);
  ASSERT_EQ(names(fs, "\\").size(), 3u);
  // 1200 bytes need three clusters, and 9 and 10 look free in the table because their own entries
  // are zero. A search that looked only at those zeros could hand out 10, which B.TXT claims, and
  // the read below would then fail as it does for chains running together.
  ASSERT_EQ(writeFile(fs, "\\NEW.TXT", pattern(1200, 3)), 0);
  EXPECT_EQ(readFile(fs, "\\NEW.TXT"), pattern(1200, 3));
}

TEST_F(Damaged, ADirectoryInsideItselfEndsAnyWalk) {
  MemoryDisk disk(sound.bytes());
  {
    // The inner scope ends this file system before the bytes are edited behind its back; a new one
    // reads the result.
    Fat12FileSystem fs(disk);
    ASSERT_EQ(fs.makeDirectory("\\D\\LOOP"), 0);
  }
  // \D\LOOP leads back to \D.
  std::string& s = disk.bytes();
  // Data clusters count from 2 and are one sector long here, so cluster d lies in sector 33 + (d -
  // 2). For d = 7 that is sector 38, and slot 3 adds 96 bytes.
  const std::size_t loopSlot = (33 + (d - 2)) * 512 + 3 * 32;  // ".", "..", X.TXT, LOOP
  ASSERT_EQ(s.substr(loopSlot, 4), "LOOP");
  s[loopSlot + 26] = static_cast<char>(d & 0xFF);
  s[loopSlot + 27] = static_cast<char>(d >> 8);
  Fat12FileSystem fs(disk);
  PathRequest r;
  r.start = "\\";
  // The path is D followed by 49 times LOOP. Followed blindly it would go round in D at every step
  // and succeed, so the walk has to notice that LOOP starts on a cluster already in use.
  for (int i = 0; i < 50; ++i) r.components.push_back(i == 0 ? "D" : "LOOP");
  std::string path;
  EXPECT_EQ(fs.resolve(r, path), 57);
  std::vector<DirEntry> entries;
  EXPECT_EQ(fs.list("\\D\\LOOP", entries), 57);
}

TEST_F(Damaged, SizesBeyondTheChainAndNamesThatCannotBeReached) {
  std::string s = sound.bytes();
  // Byte 29 is the second byte of the size: 1500 is 0x05DC, which becomes 0x40DC, or 16604, while
  // three clusters hold 1536.
  s[slot(1) + 29] = 0x40;  // A.TXT now claims 16 KB on 3 clusters
  // Eleven bytes replace eleven, name and extension padded with blanks and without a dot, so the
  // rest of the image does not shift.
  s.replace(slot(2), 11, "B\\X     TXT");  // a separator inside a name
  s[slot(3)] = 0x07;                        // a control character
  MemoryDisk disk(s);
  Fat12FileSystem fs(disk);
  EXPECT_EQ(readFile(fs, "\\A.TXT"), "error 57");
  // A.TXT is still listed although its content cannot be read; the two entries with impossible
  // names are left out.
  EXPECT_EQ(names(fs, "\\"), std::vector<std::string>{"A.TXT"});
}

TEST_F(Damaged, BootSectorsThatDescribeNoFat12AreUnreadable) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // Two-byte fields are stored low byte first: 0x0B41 is 2881 sectors, one more than the image
  // has. A table of one sector holds 341 entries, too few for 2847 clusters, and two tables of
  // 0x05FF (1535) sectors need more than the 2880 on the disk.
  const Case cases[] = {
      {"256-byte sectors", [](std::string& s) { s[11] = 0; s[12] = 1; }},
      {"3 sectors per cluster", [](std::string& s) { s[13] = 3; }},
      {"0 sectors per cluster", [](std::string& s) { s[13] = 0; }},
      {"no reserved sector", [](std::string& s) { s[14] = 0; }},
      {"no table", [](std::string& s) { s[16] = 0; }},
      {"five tables", [](std::string& s) { s[16] = 5; }},
      {"no root entries", [](std::string& s) { s[17] = 0; }},
      {"more sectors than the image", [](std::string& s) { s[19] = 0x41; s[20] = 0x0B; }},
      {"a table too small", [](std::string& s) { s[22] = 1; }},
      {"a media byte of no disk", [](std::string& s) { s[21] = 0x12; }},
      {"the system areas fill the disk", [](std::string& s) { s[22] = static_cast<char>(0xFF); s[23] = 0x05; }},
      {"zeros", [](std::string& s) { std::fill(s.begin(), s.begin() + 512, '\0'); }},
      {"cut short", [](std::string& s) { s.resize(100 * 512); }},
      {"cut inside a sector", [](std::string& s) { s.resize(300); }},
  };
  for (const Case& c : cases) {
    MemoryDisk disk(sound.bytes());
    c.damage(disk.bytes());
    Fat12FileSystem fs(disk);
    EntryInfo info;
    // Reading, asking for space and creating must each refuse by themselves, whichever comes first
    // on a disk. The label has no error to return, so it is empty instead.
    EXPECT_EQ(fs.stat("\\A.TXT", info), 57) << c.what;
    std::uint64_t free = 0, total = 0;
    EXPECT_EQ(fs.space(free, total), 57) << c.what;
    FileHandle f;
    OpenMode create;
    create.write = create.create = true;
    EXPECT_EQ(fs.open("\\NEW.TXT", create, f), 57) << c.what;
    EXPECT_EQ(fs.label(), "") << c.what;
  }
}

}  // namespace
}  // namespace torvane::platform
