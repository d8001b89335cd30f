#include "torvane/platform/dos/drives.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/error_printing.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/host_file_system.hpp"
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
  ASSERT_EQ(d.changeDirectory(dir.str()), DosError::None);
  const std::string sav = dir.str() + "/Games/TQ/Quebec-1.SAV";
  struct Case {
    std::string name;  // code page 437
    std::string path;  // expected host path, or empty when `error` is expected
    DosError error = DosError::None;
  };
  // clang-format off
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
      {"LONGFI~7.TXT", dir.str() + "/Long File Name.txt"},  // the short form
      {"games\\new.sav", dir.str() + "/Games/new.sav"},     // the last may be new
      {"\\", "/"},
      {"C:\\..\\..", "/"},
      {"nodir\\x.sav", "", DosError::PathNotFound},
      {"Games\\TQ\\Quebec-1.SAV\\x", "", DosError::PathNotFound},
      {"", "", DosError::InvalidName},
      {std::string("a\0b", 3), "", DosError::InvalidName},
      {"A:x.sav", "", DosError::NotReady},
      {"b:\\", "", DosError::NotReady},
      {"D:\\x", "", DosError::InvalidDrive},
      {"z:", "", DosError::InvalidDrive},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Location r = d.resolve(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    if (c.error == DosError::None) {
      EXPECT_EQ(r.path, c.path) << c.name;
    }
  }
}

// The file a path names is the file the host names: ".." through links, no trailing
// separator after a file, exact case first and no guess between case twins.
TEST_F(DrivesTest, PathsNameTheFileTheHostNames) {
  const fs::path f = dir.path() / "f";
  fs::create_directories(f / "adir" / "sub");
  writeAll(f / "x.sav");
  writeAll(f / "adir" / "x.sav");
  fs::create_directory_symlink("adir/sub", f / "lnk");
  writeAll(f / "Twin.sav");
  writeAll(f / "TWIN.SAV");
  writeAll(f / "pair.SAV");
  writeAll(f / "Pair.sav");
  writeAll(f / "single.sav");
  fs::create_directory(f / "Dup");
  fs::create_directory(f / "DUP");
  const std::string base = f.string();
  struct Case {
    std::string name;
    std::string path;  // empty: `error`
    DosError error = DosError::None;
  };
  // clang-format off
  const Case cases[] = {
      {base + "/lnk/../x.sav",     base + "/adir/x.sav"},  // as readlink -f names it
      {base + "\\LNK\\..\\X.SAV",  base + "/adir/x.sav"},  // the DOS form alike
      {base + "/adir/../x.sav",    base + "/x.sav"},
      {base + "/x.sav/",           "", DosError::PathNotFound},
      {base + "\\x.sav\\",         "", DosError::PathNotFound},
      {base + "/x.sav/.",          "", DosError::PathNotFound},
      {base + "/new.sav/",         "", DosError::PathNotFound},
      {base + "/adir/",            base + "/adir"},
      {base + "/Twin.sav",         base + "/Twin.sav"},    // exact case wins
      {base + "/TWIN.SAV",         base + "/TWIN.SAV"},
      {base + "/twin.sav",         "", DosError::FileNotFound},  // two case twins: no guess
      {base + "/TWIN~4.SAV",       base + "/Twin.sav"},    // the twin's alias leads to it
      {base + "/PAIR.SAV",         "", DosError::FileNotFound},
      {base + "/PAIR~4.SAV",       base + "/Pair.sav"},
      {base + "/PAIR~7.SAV",       base + "/pair.SAV"},
      {base + "/SINGLE.SAV",       base + "/single.sav"},  // one folded match is taken
      {base + "/dup/x.sav",        "", DosError::PathNotFound},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Location r = d.resolve(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    if (c.error == DosError::None) {
      EXPECT_EQ(r.path, c.path) << c.name;
    }
  }
}

// What currentDirectory shows leads back to the directory.
void expectShownLeadsTo(Drives& d, char drive, const std::string& hostDir) {
  const std::string shown = d.currentDirectory(drive);
  EXPECT_EQ(d.resolve(shown).path, hostDir) << shown;
}

TEST_F(DrivesTest, CurrentDirectoryIsKeptPerDrive) {
  std::string cwd(4096, '\0');
  ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
  cwd.resize(cwd.find('\0'));
  EXPECT_EQ(d.currentDrive(), 'C');
  expectShownLeadsTo(d, 'C', cwd);

  EXPECT_EQ(d.changeDirectory(dir.str() + "/games/tq"), DosError::None);
  EXPECT_TRUE(d.currentDirectory().ends_with("\\GAMES\\TQ")) << d.currentDirectory();
  expectShownLeadsTo(d, 'C', dir.str() + "/Games/TQ");
  EXPECT_EQ(d.selectDrive('a'), DosError::None);  // an empty floppy drive can be selected
  EXPECT_EQ(d.currentDirectory(), "A:\\");
  expectShownLeadsTo(d, 'C', dir.str() + "/Games/TQ");
  EXPECT_EQ(d.resolve("x").error, DosError::NotReady);
  EXPECT_EQ(d.changeDirectory("\\"), DosError::NotReady);
  EXPECT_EQ(d.resolve("C:Quebec-1.SAV").path, dir.str() + "/Games/TQ/Quebec-1.SAV");
  EXPECT_EQ(d.changeDirectory("C:.."), DosError::None);  // C:'s directory changes, A: stays current
  EXPECT_EQ(d.currentDrive(), 'A');
  expectShownLeadsTo(d, 'C', dir.str() + "/Games");

  EXPECT_EQ(d.selectDrive('D'), DosError::InvalidDrive);
  EXPECT_EQ(d.selectDrive('1'), DosError::InvalidParameter);
  EXPECT_EQ(d.currentDrive(), 'A');

  EXPECT_EQ(d.selectDrive('C'), DosError::None);
  EXPECT_EQ(d.changeDirectory("nodir"), DosError::PathNotFound);
  EXPECT_EQ(d.changeDirectory("Games\\TQ\\Quebec-1.SAV"), DosError::PathNotFound);
  EXPECT_EQ(d.changeDirectory(""), DosError::PathNotFound);
  expectShownLeadsTo(d, 'C', dir.str() + "/Games");
}

TEST_F(DrivesTest, ADirectoryWithoutACodePageFormShowsItsShortForm) {
  fs::create_directory(dir.path() / "Spiele ✓");
  ASSERT_EQ(d.changeDirectory(dir.str() + "/Spiele ✓"), DosError::None);
  const std::string shown = d.currentDirectory();
  EXPECT_TRUE(shown.ends_with("\\SPIELE~2")) << shown;
  EXPECT_EQ(d.changeDirectory(".."), DosError::None);
  EXPECT_EQ(d.changeDirectory(shown), DosError::None);  // what is shown leads back
  EXPECT_EQ(d.resolve(".").path, dir.str() + "/Spiele ✓");
}

// A host folder mounted as a drive is that drive's root: ".." stops there, and the drive
// shows paths from it.
TEST_F(DrivesTest, HostFoldersMountAsDrives) {
  EXPECT_EQ(d.mountHostFolder('E', dir.str() + "/Games"), DosError::None);
  EXPECT_EQ(d.mountHostFolder('F', dir.str() + "/none"), DosError::PathNotFound);
  EXPECT_EQ(d.resolve("E:\\TQ\\QUEBEC-1.SAV").path, dir.str() + "/Games/TQ/Quebec-1.SAV");
  EXPECT_EQ(d.resolve("E:\\..\\..\\TQ").path, dir.str() + "/Games/TQ");
  EXPECT_EQ(d.changeDirectory("E:TQ"), DosError::None);
  EXPECT_EQ(d.currentDirectory('E'), "E:\\TQ");
  EXPECT_EQ(d.selectDrive('E'), DosError::None);
  EXPECT_EQ(d.resolve("quebec-1.sav").path, dir.str() + "/Games/TQ/Quebec-1.SAV");
  d.unmount('E');
  EXPECT_EQ(d.currentDrive(), 'C');
  EXPECT_EQ(d.resolve("E:x").error, DosError::InvalidDrive);
}

TEST_F(DrivesTest, ListingsShowCapitalsOrUniqueAliasesThatLeadBack) {
  for (const char* n : {"LONGFI~1.TXT", "Long File Number.txt", ".profile", "archive.tar.gz",
                        "Grün ✓.txt", "short.txt", "UPPER.TXT", "Case.txt", "CASE.TXT"}) {
    writeAll(dir.path() / n);
  }
  HostFileSystem hostFs;
  std::vector<DirEntry> entries;
  ASSERT_EQ(hostFs.list(dir.str(), entries), DosError::None);
  std::vector<std::pair<std::string, std::string>> names;
  for (const auto& e : entries) names.emplace_back(e.name, e.dosName);
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> expected = {
      {".profile",             "PROFIL~2"},
      {"CASE.TXT",             "CASE.TXT"},      // exactly its capitals: keeps them
      {"Case.txt",             "CASE~8.TXT"},    // its twin by case gets an alias
      {"Games",                "GAMES"},
      {"Grün ✓.txt",           "GR\x9AN_~6.TXT"},  // ü folds to Ü, ✓ has no byte
      {"LONGFI~1.TXT",         "LONGFI~1.TXT"},  // a real 8.3 name keeps its own
      {"Long File Name.txt",   "LONGFI~7.TXT"},  // the number is the name's own
      {"Long File Number.txt", "LONGFI~2.TXT"},
      {"Müll.txt",             "M\x9ALL.TXT"},
      {"UPPER.TXT",            "UPPER.TXT"},
      {"archive.tar.gz",       "ARCHIV~8.GZ"},
      {"short.txt",            "SHORT.TXT"},
  };
  // clang-format on
  EXPECT_EQ(names, expected);
  for (const auto& [host, dos] : expected) {
    EXPECT_EQ(d.resolve(dir.str() + "/" + dos).path, dir.str() + "/" + host) << dos;
  }
  // A name keeps its alias while others with the same beginning come and go.
  for (const char* n : {"Long File Nomad.txt", "Long File Nest.txt", "Long File Nib.txt"}) {
    writeAll(dir.path() / n);
  }
  ASSERT_EQ(hostFs.list(dir.str(), entries), DosError::None);
  for (const auto& e : entries) {
    if (e.name == "Long File Name.txt") {
      EXPECT_EQ(e.dosName, "LONGFI~7.TXT");
    } else if (e.name == "Long File Number.txt") {
      EXPECT_EQ(e.dosName, "LONGFI~2.TXT");
    }
  }
  ASSERT_EQ(hostFs.list(dir.str() + "/Games", entries), DosError::None);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].dosName, "TQ");
  EXPECT_EQ(entries[0].info.attributes, 0x10);
  EXPECT_EQ(hostFs.list(dir.str() + "/none", entries), DosError::PathNotFound);
}

// The aliases of a directory whose names share one stem by the thousand: unique, the same
// as one name after the other takes the lowest free number would give, and each a name's
// own while the names after it come and go.
TEST(DosNames, ThousandsOfNamesWithOneStemGetUniqueAliasesAsOneByOne) {
  std::vector<std::string> names;
  for (int i = 0; i < 1500; ++i) names.push_back("a long file name number " + std::to_string(i) + ".text.bak");
  names.push_back("ALONG~12.BAK");  // a real 8.3 name among them holds its own
  names.push_back("alongf~1.bak");  // and so does its lower-case form, as its capitals
  std::sort(names.begin(), names.end());
  const std::vector<std::string> aliases = dosNamesOf(names);
  std::set<std::string> taken;
  for (const auto& n : names) {
    if (const auto plain = plainDosName(n)) taken.insert(*plain);
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto plain = plainDosName(names[i]);
    const std::string expected = plain ? *plain : shortAlias(names[i], taken);
    ASSERT_EQ(aliases[i], expected) << names[i];
    EXPECT_TRUE(seen.insert(aliases[i]).second) << "twice: " << aliases[i];
  }
  // The last hundred long names go (the plain name sorts after them): every name before
  // them keeps its alias.
  ASSERT_EQ(names.back(), "alongf~1.bak");
  std::vector<std::string> fewer(names.begin(), names.end() - 101);
  fewer.push_back(names.back());
  const auto kept = dosNamesOf(fewer);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end() - 1, aliases.begin()));
  EXPECT_EQ(kept.back(), "ALONGF~1.BAK");
}

// A directory's names are worked out once and kept while it stays as it is; any change
// to it is seen at the next lookup, also one made at once after a listing.
TEST_F(DrivesTest, ANewNameIsFoundRightAfterAListing) {
  HostFileSystem hostFs;
  std::vector<DirEntry> entries;
  const auto aliasOf = [&](const std::string& host) {
    EXPECT_EQ(hostFs.list(dir.str(), entries), DosError::None);
    for (const auto& e : entries) {
      if (e.name == host) return e.dosName;
    }
    return std::string();
  };
  const std::string first = aliasOf("Long File Name.txt");
  usleep(150'000);  // the listing is kept from now on
  EXPECT_EQ(aliasOf("Long File Name.txt"), first);
  for (const char* n : {"Long File Nib.txt", "Long File Nomad.txt"}) {
    writeAll(dir.path() / n);
    const std::string alias = aliasOf(n);
    ASSERT_FALSE(alias.empty()) << n;
    EXPECT_EQ(d.resolve(dir.str() + "/" + alias).path, dir.str() + "/" + n);
  }
  fs::rename(dir.path() / "Long File Nib.txt", dir.path() / "Long File Nub.txt");
  EXPECT_TRUE(aliasOf("Long File Nib.txt").empty());
  EXPECT_FALSE(aliasOf("Long File Nub.txt").empty());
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
      {"*.TXT", ".", false},
      {"*.TXT", "..", false},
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
