#include "torvane/platform/dos/drives.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_files.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::platform {
namespace {

using test_support::TempDir;
using test_support::writeAll;

namespace fs = std::filesystem;

// A host path written the DOS way: "C:" and backslashes.
std::string dosForm(const fs::path& p) {
  std::string s = "C:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Sets HOME for the lifetime of the object.
class HomeAt {
 public:
  explicit HomeAt(const std::string& dir) {
    if (const char* h = std::getenv("HOME")) saved_ = h;
    setenv("HOME", dir.c_str(), 1);
  }
  ~HomeAt() { saved_.empty() ? unsetenv("HOME") : setenv("HOME", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

class DrivesTest : public ::testing::Test {
 protected:
  DrivesTest() {
    fs::create_directories(dir.path() / "Games" / "TQ");
    writeAll(dir.path() / "Games" / "TQ" / "Quebec-1.SAV");
    writeAll(dir.path() / "Müll.txt");
    writeAll(dir.path() / "Long File Name.txt");
  }
  TempDir dir;
  Headless pc;
  Drives& d = drives();
};

TEST_F(DrivesTest, DosAndHostNamesResolveToHostPaths) {
  HomeAt home(dir.str());
  ASSERT_EQ(d.changeDirectory(dir.str()), 0);
  const std::string sav = dir.str() + "/Games/TQ/Quebec-1.SAV";
  struct Case {
    std::string name;  // code page 437
    std::string path;  // expected host path, or empty when `error` is expected
    int error = 0;
  };
  const Case cases[] = {
      {dosForm(dir.path()) + "\\games\\tq\\QUEBEC-1.sav", sav},  // DOS form, case fallback
      {"c:" + dosForm(dir.path()).substr(2) + "\\Games\\TQ\\Quebec-1.SAV", sav},
      {sav, sav},                                     // host form
      {dir.str() + "\\Games/TQ\\Quebec-1.SAV", sav},  // both separators
      {"Games\\TQ\\quebec-1.sav", sav},               // relative
      {"C:games/./tq//Quebec-1.SAV", sav},            // drive-relative
      {"..\\" + dir.path().filename().string() + "\\GAMES\\TQ\\Quebec-1.SAV", sav},
      {"~/Games/TQ/Quebec-1.SAV", sav},
      {"~", dir.str()},
      {"M\x81ll.txt", dir.str() + "/Müll.txt"},             // code page 437 to UTF-8
      {"M\x9ALL.TXT", dir.str() + "/Müll.txt"},             // umlauts fold too
      {dir.str() + "/Müll.txt", dir.str() + "/Müll.txt"},   // UTF-8 straight from the host
      {"LONGFI~1.TXT", dir.str() + "/Long File Name.txt"},  // the short form
      {"games\\new.sav", dir.str() + "/Games/new.sav"},     // the last may be new
      {"\\", "/"},
      {"C:\\..\\..", "/"},
      {"nodir\\x.sav", "", 76},
      {"Games\\TQ\\Quebec-1.SAV\\x", "", 76},
      {"", "", 64},
      {std::string("a\0b", 3), "", 64},
      {"A:x.sav", "", 71},
      {"b:\\", "", 71},
      {"D:\\x", "", 68},
      {"z:", "", 68},
  };
  for (const auto& c : cases) {
    const HostPath r = d.resolve(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(r.path, c.path) << c.name;
    }
  }
}

TEST_F(DrivesTest, CurrentDirectoryIsKeptPerDrive) {
  std::string cwd(4096, '\0');
  ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
  cwd.resize(cwd.find('\0'));
  EXPECT_EQ(d.currentDrive(), 'C');
  EXPECT_EQ(d.currentDirectory(), dosForm(cwd));

  EXPECT_EQ(d.changeDirectory(dir.str() + "/games/tq"), 0);
  EXPECT_EQ(d.currentDirectory(), dosForm(dir.path() / "Games" / "TQ"));
  EXPECT_EQ(d.selectDrive('a'), 0);  // an empty floppy drive can be selected
  EXPECT_EQ(d.currentDirectory(), "A:\\");
  EXPECT_EQ(d.currentDirectory('C'), dosForm(dir.path() / "Games" / "TQ"));
  EXPECT_EQ(d.resolve("x").error, 71);
  EXPECT_EQ(d.changeDirectory("\\"), 71);
  EXPECT_EQ(d.resolve("C:Quebec-1.SAV").path, dir.str() + "/Games/TQ/Quebec-1.SAV");
  EXPECT_EQ(d.changeDirectory("C:.."), 0);  // C:'s directory changes, A: stays current
  EXPECT_EQ(d.currentDrive(), 'A');
  EXPECT_EQ(d.currentDirectory('c'), dosForm(dir.path() / "Games"));

  EXPECT_EQ(d.selectDrive('D'), 68);
  EXPECT_EQ(d.selectDrive('1'), 5);
  EXPECT_EQ(d.currentDrive(), 'A');
  d.insertDisk('A', dir.str() + "/floppy.img");
  EXPECT_EQ(d.diskImage('a'), dir.str() + "/floppy.img");
  EXPECT_EQ(d.resolve("A:\\X").error, 71);  // the image's file system is not reached yet
  d.ejectDisk('A');
  EXPECT_FALSE(d.diskImage('A'));

  EXPECT_EQ(d.selectDrive('C'), 0);
  EXPECT_EQ(d.changeDirectory("nodir"), 76);
  EXPECT_EQ(d.changeDirectory("Games\\TQ\\Quebec-1.SAV"), 76);  // a file is no directory
  EXPECT_EQ(d.changeDirectory(""), 76);
  EXPECT_EQ(d.currentDirectory(), dosForm(dir.path() / "Games"));
}

TEST_F(DrivesTest, ADirectoryWithoutACodePageFormShowsItsShortForm) {
  fs::create_directory(dir.path() / "Spiele ✓");
  ASSERT_EQ(d.changeDirectory(dir.str() + "/Spiele ✓"), 0);
  const std::string shown = d.currentDirectory();
  EXPECT_EQ(shown, dosForm(dir.path()) + "\\SPIELE~1");
  EXPECT_EQ(d.changeDirectory(".."), 0);
  EXPECT_EQ(d.changeDirectory(shown), 0);  // what is shown leads back
  EXPECT_EQ(d.resolve(".").path, dir.str() + "/Spiele ✓");
}

TEST_F(DrivesTest, ShortFormsAreUniqueAndLeadBack) {
  for (const char* n : {"LONGFI~1.TXT", "Long File Number.txt", ".profile", "archive.tar.gz",
                        "Grün ✓.txt", "short.txt", "UPPER.TXT"}) {
    writeAll(dir.path() / n);
  }
  std::vector<DosEntry> entries;
  ASSERT_EQ(listDosDirectory(dir.str(), false, entries), 0);
  std::vector<std::pair<std::string, std::string>> names;
  for (const auto& e : entries) names.emplace_back(e.hostName, e.dosName);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {".profile", "PROFIL~1"},
      {"Games", "Games"},
      {"Grün ✓.txt", "GR\x9AN_~1.TXT"},  // ü folds to Ü, ✓ has no byte
      {"LONGFI~1.TXT", "LONGFI~1.TXT"},  // a real 8.3 name keeps its own
      {"Long File Name.txt", "LONGFI~2.TXT"},
      {"Long File Number.txt", "LONGFI~3.TXT"},
      {"Müll.txt", "M\x81ll.txt"},  // fits: host case kept
      {"UPPER.TXT", "UPPER.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"short.txt", "short.txt"},
  };
  EXPECT_EQ(names, expected);
  for (const auto& [host, dos] : expected) {
    EXPECT_EQ(d.resolve(dir.str() + "/" + dos).path, dir.str() + "/" + host) << dos;
  }
  ASSERT_EQ(listDosDirectory(dir.str() + "/Games", true, entries), 0);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].dosName, ".");
  EXPECT_EQ(entries[1].dosName, "..");
  EXPECT_EQ(entries[2].dosName, "TQ");
  EXPECT_EQ(entries[2].attributes, 0x10);
  EXPECT_EQ(listDosDirectory(dir.str() + "/none", false, entries), 76);
}

TEST(DosNames, PatternsMatchAsADirectorySearchDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "A.TXT", true},
      {"*.*", "NOEXT", true},
      {"*.*", ".", true},
      {"*", "NOEXT", true},
      {"*", "A.TXT", false},
      {"*", "..", true},
      {"*.txt", "a.TXT", true},
      {"*.TXT", "A.TX", false},
      {"?.TXT", "A.TXT", true},
      {"?.TXT", "AB.TXT", false},
      {"A*.T?T", "ABC.TET", true},
      {"A*X.TXT", "ABC.TXT", true},
      {"QUEBEC-1.SAV", "quebec-1.sav", true},
      {"Q*.S*", "Q.SAV", true},
      {"*.", "NOEXT", true},
      {"*.", "A.B", false},
      {"????????.???", "X", true},
      {"LISTE.LST", "LISTE.LS", false},
      {"*.*", "\x84RGER.TXT", true},
      {"\x8E*", "\x84rger", true},
      {"A.TXT", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
  EXPECT_TRUE(fitsShortName("QUEBEC-1.SAV"));
  for (const char* bad : {"", ".", "TOOLONGNAME.TXT", "A.TEXT", "A B.TXT", "A+B", "A.", "A.B.C"}) {
    EXPECT_FALSE(fitsShortName(bad)) << bad;
  }
}

}  // namespace
}  // namespace torvane::platform
