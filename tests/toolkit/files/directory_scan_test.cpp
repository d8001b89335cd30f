/*
 * Runs scanDirectory on real files in a temporary folder and compares the table it fills with
 * expected rows. The fixture's scan() makes the call and copies the filled part of the table into
 * Row values, which the tests compare whole. Tests that depend on exact attribute bits first set
 * them and read them back, and are skipped where the file system does not keep them. The number
 * format is tested separately at the end.
 */
#include "torvane/toolkit/files/directory_scan.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/program/program.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::toolkit {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::writeAll;

struct Row {
  std::string name, size, archive, readOnly, hidden, system;
  bool operator==(const Row&) const = default;
};
// Lets a failed comparison print the rows as readable text.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.name << "|" << r.size << "|" << r.archive << r.readOnly << r.hidden << r.system;
}

class Scan : public ::testing::Test {
 protected:
  // 250 rows by 6 columns, one column for each field of Row.
  Scan() : table(250, 6) {}
  // Gives a file its attribute byte; false where the file system keeps no such bits.
  bool withAttributes(const fs::path& p, std::uint8_t a) {
    // The byte is read back after setting because a file system may accept the call and still drop
    // the bits; success alone proves nothing.
    std::uint8_t got = 0xFF;
    return !platform::failed(platform::setDosAttributes(p.string(), a)) &&
           !platform::failed(platform::getDosAttributes(p.string(), got)) && got == a;
  }
  std::vector<Row> scan(const std::string& pattern, std::int16_t mask) {
    // If the scan never sets the count, -1 makes the loop below yield no rows. Table rows count
    // from 1.
    std::int16_t count = -1;
    scanDirectory(pattern, mask, table, count);
    std::vector<Row> rows;
    for (int r = 1; r <= count; ++r) {
      rows.push_back({table.at(r, 1), table.at(r, 2), table.at(r, 3), table.at(r, 4),
                      table.at(r, 5), table.at(r, 6)});
    }
    return rows;
  }
  TempDir dir;
  Headless pc;
  StringTable table;
};

TEST_F(Scan, EntriesWhoseAttributesShareABitWithTheMask) {
  writeAll(dir.path() / "A.TXT", "0123456789");
  writeAll(dir.path() / "B.TXT");
  writeAll(dir.path() / "ABCDEFGH.TXT", "x");
  writeAll(dir.path() / "C.TXT", "c");
  fs::create_directory(dir.path() / "SUB");
  if (!withAttributes(dir.path() / "B.TXT", 0x00) ||
      !withAttributes(dir.path() / "C.TXT", 0x21)) {
    GTEST_SKIP() << "the file system here keeps no DOS attribute bits";
  }
  const std::string all = dir.str() + "/*.*";
  // clang-format off
  const Row a{"A.TXT", " 10", " 1", " 0", " 0", " 0"};
  const Row c{"C.TXT", " 1", " 1", " 1", " 0", " 0"};      // 21h: archive and read-only
  // Eight characters, a dot and three more: the longest name the 8.3 form allows.
  const Row long12{"ABCDEFGH.TXT", " 1", " 1", " 0", " 0", " 0"};
  const Row sub{"SUB", " 0", " 0", " 0", " 0", " 0"};      // 10h: no flag set
  const Row dot{".", " 0", " 0", " 0", " 0", " 0"}, dots{"..", " 0", " 0", " 0", " 0", " 0"};
  // clang-format on
  EXPECT_EQ(scan(all, 0x20), (std::vector<Row>{a, long12, c}));
  // Even a mask with all bits set needs one in common with the entry, and B.TXT has attribute 00h,
  // so it never appears.
  EXPECT_EQ(scan(all, 0xFF), (std::vector<Row>{dot, dots, a, long12, c, sub}))
      << "B.TXT has no bit at all";
  EXPECT_EQ(scan(all, 0x10), (std::vector<Row>{dot, dots, sub}));
  EXPECT_EQ(scan(all, 0x20), (std::vector<Row>{a, long12, c})) << "a second scan finds them again";
  EXPECT_TRUE(scan(dir.str() + "/*.TXT", 0x10).empty()) << "the dots match no extension";
}

// Hidden (02h) and system (04h) go into their own columns, beside archive and read-only,
// for the values that show flags at all; 30h (directory and archive) shows none.
TEST_F(Scan, HiddenAndSystemFlagsHaveColumnsOfTheirOwn) {
  // The archive, read-only, hidden and system columns show bits 20h, 01h, 02h and 04h. 27h has all
  // four set, so AS.TXT shows 1 in each column.
  struct Case {
    const char* name;
    std::uint8_t attributes;
    Row row;
  };
  // clang-format off
  const Case cases[] = {
      {"H.TXT",  0x02, {"H.TXT",  " 1", " 0", " 0", " 1", " 0"}},
      {"S.TXT",  0x04, {"S.TXT",  " 1", " 0", " 0", " 0", " 1"}},
      {"HS.TXT", 0x06, {"HS.TXT", " 1", " 0", " 0", " 1", " 1"}},
      {"AH.TXT", 0x22, {"AH.TXT", " 1", " 1", " 0", " 1", " 0"}},
      {"AS.TXT", 0x27, {"AS.TXT", " 1", " 1", " 1", " 1", " 1"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    writeAll(dir.path() / c.name, "x");
    if (!withAttributes(dir.path() / c.name, c.attributes)) {
      GTEST_SKIP() << "the file system here keeps no DOS attribute bits";
    }
  }
  for (const auto& c : cases) {
    EXPECT_EQ(scan(dir.str() + "/" + c.name, 0xFF), std::vector<Row>{c.row}) << c.name;
  }
}

TEST_F(Scan, NoMoreThan250RowsAreEverWritten) {
  // The numbers all have four digits, so name order is number order and the 250th file is F1249.
  // The ten after it must not be written past the table's last row.
  for (int i = 0; i < 260; ++i) writeAll(dir.path() / ("F" + std::to_string(1000 + i)), "x");
  const auto rows = scan(dir.str() + "/F*", 0x20);
  ASSERT_EQ(rows.size(), 250u);
  EXPECT_EQ(rows.back().name, "F1249");
}

TEST_F(Scan, AFailingFirstFindEndsTheProgramWithItsCode) {
  // The folder "none" does not exist, so the first find fails with DOS error 3, path not found.
  // runProgramBody turns the end of the program into a status and message that can be checked.
  const auto out = console::runProgramBody([&] { scan(dir.str() + "/none/*.*", 0xFF); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.message, "Mit Fehlercode AH= 3  beendet.");
  EXPECT_NE(pc.text().find("Mit Fehlercode AH= 3  beendet."), std::string::npos);
}

TEST(SingleNumberText, PrintsAsASinglePrecisionNumberIs) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven digits are the limit for plain notation, so 9999999 is the last whole number written
  // out. A float cannot hold 16777217; it becomes 16777216 and is rounded to seven digits as
  // 1.677722E+07.
  for (const Case c : {Case{0, " 0"}, Case{1024, " 1024"}, Case{9999999, " 9999999"},
                       Case{10000000, " 1E+07"}, Case{16777217.0f, " 1.677722E+07"},
                       Case{-3, "-3"}}) {
    EXPECT_EQ(singleNumberText(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace torvane::toolkit
