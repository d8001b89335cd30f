// Interrupt 21h at register level: drives, directories, the DTA, find first/next and the
// file attributes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "tests/platform/dos/interrupt21_fixture.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

using test_support::writeAll;

namespace fs = std::filesystem;

// Sets a file's modification time to a local date and time.
void setLocalTime(const fs::path& p, int year, int month, int day, int h, int m, int s) {
  // tm counts years from 1900 and months from 0, so February 2001 goes in as 101 and 1.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether summer time holds on that date; a fixed 0 would
  // shift a summer time by an hour.
  tm.tm_isdst = -1;
  // The first entry is the access time and the second the modification time, so both are set to
  // the same moment.
  const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

class DosService : public Interrupt21Test {
 protected:
  // On success the attributes come back in CX; with carry set, AX holds the error code instead.
  Registers attributesOf(const std::string& name) { return call(withName(0x4300, name)); }
  Registers setAttributes(const std::string& name, std::uint16_t cx) {
    Registers r = withName(0x4301, name);
    r.cx = cx;
    return call(r);
  }

  // The fields as the record stores them, with time and date still packed: hours, minutes and
  // two-second units in one word; years since 1980, month and day in the other.
  struct Found {
    std::string name;
    std::uint8_t attributes;
    std::uint32_t size;
    std::uint16_t time, date;
  };
  // The entry in the find record at the DTA.
  Found record(FarPtr dta) {
    // The cast wraps the sum to 16 bits, so a record near the end of a segment is read within that
    // segment.
    const auto at = [&](int o) { return static_cast<std::uint16_t>(dta.offset + o); };
    // Thirteen bytes hold the longest 8.3 name: eight letters, the dot, three letters and the
    // terminating NUL.
    return {m.memory.readAsciiz(dta.segment, at(0x1E), 13), m.memory.byte(dta.segment, at(0x15)),
            m.memory.word(dta.segment, at(0x1A)) |
                (static_cast<std::uint32_t>(m.memory.word(dta.segment, at(0x1C))) << 16),
            m.memory.word(dta.segment, at(0x16)), m.memory.word(dta.segment, at(0x18))};
  }
  // Every name a search for `pattern` with attributes `cx` finds, or the error code.
  std::vector<std::string> findAll(const std::string& pattern, std::uint16_t cx,
                                   std::uint16_t* error = nullptr) {
    Registers r = withName(0x4E00, pattern);
    r.cx = cx;
    r = call(r);
    std::vector<std::string> names;
    // The DTA's address goes into its own variable because r must keep the carry and AX of find
    // first, which the loop tests.
    Registers dta = call(Registers{.ax = 0x2F00});
    while (!r.carry()) {
      names.push_back(record({dta.es, dta.bx}).name);
      // Only AX is passed: the search goes on from the record at the DTA. The name has to be read
      // before this call, which overwrites the record with the next match.
      r = call(Registers{.ax = 0x4F00});
    }
    // The loop ends on a failed call, so AX is an error code here: 0x12 after the last match, or
    // find first's own code, such as 3, when it found no directory.
    if (error) *error = r.ax;
    return names;
  }
};

TEST_F(DosService, SelectDiskAndCurrentDisk) {
  EXPECT_EQ(call(Registers{.ax = 0x1900}).al(), 2);  // C:
  Registers r{.ax = 0x0E00, .dx = 0x0000};
  EXPECT_EQ(call(r).al(), 3);  // the number of drives
  EXPECT_EQ(call(Registers{.ax = 0x1900}).al(), 0);
  r.dx = 0x0005;  // F: does not exist: nothing changes
  call(r);
  EXPECT_EQ(call(Registers{.ax = 0x1900}).al(), 0);
  r.dx = 0x0002;
  call(r);
  // The register interface and the drives object must agree, since both work on the same current
  // drive.
  EXPECT_EQ(drives(m).currentDrive(), 'C');
}

TEST_F(DosService, ChangeAndGetCurrentDirectory) {
  fs::create_directories(dir.path() / "Spiele" / "TQ");
  Registers r = call(withName(0x3B00, dir.str() + "\\SPIELE\\tq"));
  EXPECT_FALSE(r.carry());
  // Function 47h counts drives from 1 and takes 0 as the current one, unlike 0Eh and 19h, where 0
  // is A:. The text goes to DS:SI.
  Registers get{.ax = 0x4700, .dx = 0, .si = 0x10, .ds = kBufferSeg};
  r = call(get);
  EXPECT_FALSE(r.carry());
  // No drive and no leading "\\"; in capitals, and leading back to the directory.
  const std::string shown = m.memory.readAsciiz(kBufferSeg, 0x10, 64);
  EXPECT_TRUE(shown.ends_with("\\SPIELE\\TQ")) << shown;
  EXPECT_EQ(drives(m).resolve("C:\\" + shown).path, dir.str() + "/Spiele/TQ");
  get.dx = 0x0003;  // C: by number
  EXPECT_FALSE(call(get).carry());
  get.dx = 0x0001;  // A: lies at its root
  r = call(get);
  EXPECT_FALSE(r.carry());
  // The buffer still held C:'s path from the call before, so an empty string shows that the call
  // wrote its terminator.
  EXPECT_EQ(m.memory.readAsciiz(kBufferSeg, 0x10, 64), "");

  struct Failure {
    std::string name;
    std::uint16_t ax;
  };
  const Failure failures[] = {{dir.str() + "/none", 3},
                              {dir.str() + "/Spiele/../nope/TQ", 3},
                              {"A:\\", 0x15},
                              {"D:\\", 0x0F}};
  for (const auto& f : failures) {
    r = call(withName(0x3B00, f.name));
    EXPECT_TRUE(r.carry()) << f.name;
    EXPECT_EQ(r.ax, f.ax) << f.name;
  }
  get.dx = 0x0004;  // D:
  r = call(get);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x0F);
}

TEST_F(DosService, DtaIsSetAndReported) {
  const Registers before = call(Registers{.ax = 0x2F00});
  EXPECT_EQ(before.es, 0x0080);
  EXPECT_EQ(before.bx, 0x0080);
  // The address goes in as DS:DX but is reported in ES:BX.
  call(Registers{.ax = 0x1A00, .dx = 0x1234, .ds = 0x4000});
  const Registers after = call(Registers{.ax = 0x2F00});
  EXPECT_EQ(after.es, 0x4000);
  EXPECT_EQ(after.bx, 0x1234);
}

TEST_F(DosService, FindFillsTheRecordAtTheDta) {
  writeAll(dir.path() / "A.TXT", "0123456789");
  writeAll(dir.path() / "B.TXT");
  writeAll(dir.path() / "hidden.txt", "h");
  writeAll(dir.path() / "A very long name.text", std::string(70000, 'x'));
  fs::create_directory(dir.path() / "SUB");
  setLocalTime(dir.path() / "A.TXT", 2001, 2, 3, 4, 5, 6);
  // Clears the archive bit too; the file must still turn up in a search with attributes 0.
  ASSERT_FALSE(setAttributes(dir.str() + "/B.TXT", 0x00).carry());
  ASSERT_FALSE(setAttributes(dir.str() + "/hidden.txt", 0x22).carry());
  call(Registers{.ax = 0x1A00, .dx = 0x0100, .ds = 0x5000});

  Registers r = withName(0x4E00, dir.str() + "\\A.TXT");
  r.cx = 0;
  r = call(r);
  ASSERT_FALSE(r.carry());
  const Found a = record({0x5000, 0x0100});
  EXPECT_EQ(a.name, "A.TXT");
  EXPECT_EQ(a.attributes, 0x20);
  EXPECT_EQ(a.size, 10u);
  // Seconds are kept in units of two, so 6 becomes 3.
  EXPECT_EQ(a.time, (4 << 11) | (5 << 5) | 3);
  // Years count from 1980, so 2001 becomes 21.
  EXPECT_EQ(a.date, (21 << 9) | (2 << 5) | 3);
  EXPECT_EQ(m.memory.byte(0x5000, 0x0100 + 0x1E + 5), 0);  // NUL-terminated

  // Matches follow the byte order of the host names, not of the short ones: the blank in "A very
  // long name.text" sorts before the dot in "A.TXT". The hidden file and the directory are left
  // out because CX does not ask for them.
  EXPECT_EQ(findAll(dir.str() + "/*.*", 0),
            (std::vector<std::string>{"AVERYL~9.TEX", "A.TXT", "B.TXT"}));
  // 0x16 adds hidden (0x02), system (0x04) and directory (0x10) entries to the ordinary files.
  // HIDDEN.TXT comes last because its host name is in small letters, which sort after capitals.
  EXPECT_EQ(
      findAll(dir.str() + "/*.*", 0x16),
      (std::vector<std::string>{".", "..", "AVERYL~9.TEX", "A.TXT", "B.TXT", "SUB", "HIDDEN.TXT"}));
  std::uint16_t error = 0;
  EXPECT_EQ(findAll(dir.str() + "/*.TXT", 0x02, &error),
            (std::vector<std::string>{"A.TXT", "B.TXT", "HIDDEN.TXT"}));
  EXPECT_EQ(error, 0x12);  // no more files
  EXPECT_EQ(findAll(dir.str() + "/a very long name.text", 0),
            std::vector<std::string>{"AVERYL~9.TEX"});  // the host name finds it too

  // Makes the directory current, so that the next pattern can come without a path.
  ASSERT_FALSE(call(withName(0x3B00, dir.str())).carry());
  r = withName(0x4E00, "*.*");
  r.cx = 0x10;
  call(r);
  const Found first = record({0x5000, 0x0100});
  EXPECT_EQ(first.name, ".");
  EXPECT_EQ(first.attributes, 0x10);
  // This call steps to "..", and the one after it to the first file.
  Registers next = call(Registers{.ax = 0x4F00});
  next = call(Registers{.ax = 0x4F00});
  EXPECT_EQ(record({0x5000, 0x0100}).name, "AVERYL~9.TEX");
  EXPECT_EQ(record({0x5000, 0x0100}).size, 70000u);
}

TEST_F(DosService, SearchesWithTheirOwnDtasGoOnIndependently) {
  for (const char* n : {"1.A", "2.A", "3.A", "1.B", "2.B"}) writeAll(dir.path() / n);
  const auto start = [&](FarPtr dta, const std::string& pattern) {
    call(Registers{.ax = 0x1A00, .dx = dta.offset, .ds = dta.segment});
    return call(withName(0x4E00, dir.str() + "/" + pattern));
  };
  const auto next = [&](FarPtr dta) {
    // Find next continues whichever search the current DTA holds, so the DTA has to be switched
    // back before each step.
    call(Registers{.ax = 0x1A00, .dx = dta.offset, .ds = dta.segment});
    const Registers r = call(Registers{.ax = 0x4F00});
    return r.carry() ? std::string("-") : record(dta).name;
  };
  // A record ends at 0x1E + 13 = 0x2B, so two that lie 0x80 apart do not overlap.
  const FarPtr first{0x5000, 0}, second{0x5000, 0x80};
  start(first, "*.A");
  start(second, "*.B");
  EXPECT_EQ(record(first).name, "1.A");
  EXPECT_EQ(record(second).name, "1.B");
  EXPECT_EQ(next(first), "2.A");
  EXPECT_EQ(next(second), "2.B");
  EXPECT_EQ(next(first), "3.A");
  EXPECT_EQ(next(second), "-");
  EXPECT_EQ(next(first), "-");
}

TEST_F(DosService, FindFailuresSetCarryAndTheErrorCode) {
  // Serves as a file that "*.doc" must not match, and as a path component that is not a directory.
  writeAll(dir.path() / "only.txt");
  struct Case {
    std::string pattern;
    std::uint16_t cx, ax;
  };
  const Case cases[] = {
      {dir.str() + "/*.doc", 0, 0x12},   // nothing matches
      {dir.str() + "/", 0, 0x12},        // no name at all
      {dir.str() + "/*.*", 0x08, 0x12},  // the host keeps no volume label
      {dir.str() + "/nodir/*.*", 0, 0x03},
      {dir.str() + "/only.txt/*.*", 0, 0x03},
      {"A:*.*", 0, 0x15},
      {"Q:\\*.*", 0, 0x0F},
  };
  for (const auto& c : cases) {
    Registers r = withName(0x4E00, c.pattern);
    r.cx = c.cx;
    r = call(r);
    EXPECT_TRUE(r.carry()) << c.pattern;
    EXPECT_EQ(r.ax, c.ax) << c.pattern;
  }
  // Find next without a search in the record.
  call(Registers{.ax = 0x1A00, .dx = 0, .ds = 0x6000});
  const Registers r = call(Registers{.ax = 0x4F00});
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x12);
}

TEST_F(DosService, AttributesMapToPermissionsAndTheExtendedAttribute) {
  const fs::path file = dir.path() / "save.dat";
  writeAll(file);
  fs::permissions(file, fs::perms(0664));
  const std::string name = dir.str() + "\\SAVE.DAT   ";  // trailing blanks do not count
  EXPECT_EQ(attributesOf(name).cx, 0x20);  // a file without the extended attribute: archive

  Registers r = setAttributes(name, 0x01);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
  EXPECT_EQ(attributesOf(name).cx, 0x01);

  r = setAttributes(name, 0x26);  // hidden, system, archive; writable again
  EXPECT_FALSE(r.carry());
  // Only the owner's write permission comes back: 0664 became 0444 and is now 0644.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644));
  char value[16] = {};
  // The attribute is stored as four characters without a NUL; the zeroed buffer supplies the
  // terminator for the comparison below.
  ASSERT_EQ(getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value), 4);
  EXPECT_STREQ(value, "0x26");
  EXPECT_EQ(attributesOf(name).cx, 0x26);

  fs::create_directory(dir.path() / "d");
  EXPECT_EQ(attributesOf(dir.str() + "/d").cx, 0x10);
  EXPECT_FALSE(setAttributes(dir.str() + "/d", 0x03).carry());
  // 0x03 was set, and the directory bit 0x10 is added when reading.
  EXPECT_EQ(attributesOf(dir.str() + "/d").cx, 0x13);  // kept aside; the directory stays writable
  EXPECT_TRUE((fs::status(dir.path() / "d").permissions() & fs::perms::owner_write) !=
              fs::perms::none);

  struct Failure {
    std::string name;
    std::uint16_t cx, ax;
  };
  // Longer than the 127 bytes the function reads, though its first 127 name the file.
  std::string tooLong = (dir.path() / "save.dat").string();
  // Blanks fill the name up to 127 bytes and the "x" is byte 128. Cut at 127, it would be save.dat
  // with trailing blanks, which do not count, and the call would wrongly succeed. The path itself
  // must not exceed 127 bytes, or the unsigned subtraction wraps.
  tooLong += std::string(127 - tooLong.size(), ' ') + "x";
  const Failure failures[] = {
      {tooLong, 0x21, 0x7B},  // refused, never cut to a name of another file
      {name, 0x10, 5},        // the directory bit cannot be set
      {name, 0x08, 5},
      {dir.str() + "/none.dat", 0x20, 2},
      {dir.str() + "/nodir/x.dat", 0x20, 3},
      {"A:\\X.DAT", 0x20, 0x15},
  };
  for (const auto& f : failures) {
    r = setAttributes(f.name, f.cx);
    EXPECT_TRUE(r.carry()) << f.name << " " << f.cx;
    EXPECT_EQ(r.ax, f.ax) << f.name << " " << f.cx;
  }
  EXPECT_EQ(attributesOf(name).cx, 0x26);  // the refused changes changed nothing
  r = attributesOf(dir.str() + "/none.dat");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 2);
}

}  // namespace
}  // namespace torvane::platform
