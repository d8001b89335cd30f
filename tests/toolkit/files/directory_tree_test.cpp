#include "torvane/toolkit/files/directory_tree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/support/faulty_file_system.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/dos/drives.hpp"

namespace torvane::toolkit {
namespace {

namespace fs = std::filesystem;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

struct Listing {
  std::int16_t count = 0;
  std::vector<std::string> paths, lines;  // columns 1 and 2 of rows 1..count
};

// Lists `drive`, checking that the screen, the drive and its directory come back as they
// were.
Listing list(Headless& pc, const std::string& drive) {
  paintPattern(pc.machine());
  const std::string screen = pc.cells();
  const std::string directory = console::currentDirectory();
  const int pointer = pc.machine().mouse.visibility();
  StringTable table;
  Listing l;
  listDirectoryTree(table, drive, l.count);
  EXPECT_EQ(pc.cells(), screen) << "the screen is as before";
  EXPECT_EQ(console::currentDirectory(), directory) << "drive and directory are as before";
  EXPECT_EQ(pc.machine().mouse.visibility(), pointer);
  EXPECT_FALSE(pc.cursorVisible());
  EXPECT_EQ(table.lastRow(), 250);
  EXPECT_EQ(table.lastColumn(), 6);
  for (int r = 1; r <= std::min<int>(l.count, 250); ++r) {
    l.paths.push_back(table.at(r, 1));
    l.lines.push_back(table.at(r, 2));
  }
  return l;
}

// Drive D: on a folder of its own; C: stays current, in a directory of another folder.
class TreeListing : public ::testing::Test {
 protected:
  explicit TreeListing(HeadlessOptions options = {}) : pc(options) {
    EXPECT_EQ(platform::drives().mountHostFolder('D', root.str()), platform::DosError::None);
    console::changeDirectory(elsewhere.str());
  }
  void tree(std::initializer_list<const char*> dirs) {
    for (const char* d : dirs) fs::create_directories(root.path() / d);
  }
  // No work file of the listing is left in the drive's root.
  void expectNoWorkFiles() {
    for (const char* f : {"liste.lst", "version.lst", "test"}) {
      EXPECT_FALSE(fs::exists(root.path() / f)) << f;
    }
  }
  TempDir root, elsewhere;
  Headless pc;
};

TEST_F(TreeListing, PathsAndDrawingOfEveryDirectory) {
  tree({"DOS", "SPIELE/SAVES"});
  const Listing l = list(pc, "d");
  EXPECT_EQ(l.count, 4);
  EXPECT_EQ(l.paths, (std::vector<std::string>{"D:", "\\DOS", "\\SPIELE", "\\SPIELE\\SAVES"}));
  EXPECT_EQ(l.lines, (std::vector<std::string>{"D:", "├───DOS"_cp437, "└───SPIELE"_cp437,
                                               "    └───SAVES"_cp437}));
  expectNoWorkFiles();
}

TEST_F(TreeListing, DriveTextsAndDepths) {
  tree({"A/B/C/D/E/F/G"});  // G lies 7 levels deep
  for (const char* drive : {"D", "d:", "D:\\SPIELE"}) {
    const Listing l = list(pc, drive);
    ASSERT_EQ(l.count, 8) << drive;
    EXPECT_EQ(l.paths[6], "\\A\\B\\C\\D\\E\\F");
    EXPECT_EQ(l.paths[7], "                        └───G"_cp437) << "kept as its raw line";
  }
}

TEST_F(TreeListing, ADriveWithoutDirectoriesHoldsTheDriveAlone) {
  writeAll(root.path() / "file.txt");
  const Listing l = list(pc, "D");
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.paths, std::vector<std::string>{"D:"});
  EXPECT_EQ(l.lines, std::vector<std::string>{""});
}

// The names of a folder's entries, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whatever holds a work file's name - a file of the user's, a directory, a link to a file
// elsewhere or to nowhere outside the drive - stays as it was: the listing takes other
// names, follows no link, and leaves nothing of its own.
TEST_F(TreeListing, WorkFilesNeverReplaceOrFollowWhatHoldsTheirNames) {
  tree({"REAL"});
  const fs::path outside = elsewhere.path() / "target.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> paths = {"D:", "\\REAL"};
  };
  const Case cases[] = {
      {"the user's files", [&] {
         writeAll(root.path() / "liste.lst", "Auflistung\r\nC:.\r\n");
         writeAll(root.path() / "test", "mine");
         writeAll(root.path() / "version.lst", "also mine");
       }},
      {"directories", [&] {
         for (const char* d : {"LISTE.LST", "VERSION.LST", "TEST"}) fs::create_directory(root.path() / d);
       }, {"D:", "\\LISTE.LST", "\\REAL", "\\TEST", "\\VERSION.LST"}},
      {"links to a file", [&] {
         writeAll(outside, "keep");
         for (const char* l : {"liste.lst", "version.lst", "test"}) fs::create_symlink(outside, root.path() / l);
       }},
      {"links to nowhere", [&] {
         for (const char* l : {"liste.lst", "version.lst", "test"}) {
           fs::create_symlink(elsewhere.path() / "v2", root.path() / l);
         }
       }},
  };
  for (const auto& c : cases) {
    for (const char* f : {"liste.lst", "version.lst", "test", "LISTE.LST", "VERSION.LST", "TEST"}) {
      fs::remove_all(root.path() / f);
    }
    fs::remove(outside);
    c.make();
    const auto before = namesIn(root.path());
    const auto contents = [&] {
      std::vector<std::string> texts;
      for (const char* f : {"liste.lst", "version.lst", "test"}) {
        const fs::path p = root.path() / f;
        texts.push_back(fs::is_regular_file(p) ? readAll(p) : std::string());
      }
      return texts;
    }();
    const Listing l = list(pc, "D:");
    EXPECT_EQ(l.paths, c.paths) << c.what;
    EXPECT_EQ(namesIn(root.path()), before) << c.what << ": nothing added, nothing taken";
    std::vector<std::string> after;
    for (const char* f : {"liste.lst", "version.lst", "test"}) {
      const fs::path p = root.path() / f;
      after.push_back(fs::is_regular_file(p) ? readAll(p) : std::string());
    }
    EXPECT_EQ(after, contents) << c.what;
    EXPECT_FALSE(fs::exists(elsewhere.path() / "v2")) << c.what << ": nothing written off the drive";
  }
}

// Ctrl+C while the tree command runs: the listing stops, says so in its count, and leaves
// the screen, the drive, the directory and the root as they were.
TEST_F(TreeListing, CtrlCStopsTheListing) {
  tree({"A/B", "C"});
  pc.stop();
  const Listing l = list(pc, "D");
  EXPECT_EQ(l.count, kTreeStopped);
  expectNoWorkFiles();
  EXPECT_EQ(list(pc, "D").count, 4) << "the next listing runs as ever";
}

TEST_F(TreeListing, MoreThan250DirectoriesKeepTheFirst250) {
  for (int i = 0; i < 251; ++i) fs::create_directory(root.path() / ("D" + std::to_string(1000 + i)));
  const Listing l = list(pc, "D");
  EXPECT_EQ(l.count, 250);
  EXPECT_EQ(l.paths.back(), "\\D1248");
  expectNoWorkFiles();
}

// Drives that cannot be listed: the error number + 899, and nothing left behind. A stop
// before the change of drive leaves the current drive's own liste.lst alone.
TEST_F(TreeListing, DrivesThatCannotBeListedGiveTheirErrorCodes) {
  using platform::DosError;
  writeAll(elsewhere.path() / "liste.lst", "the user's");
  EXPECT_EQ(platform::drives().mountHostFolder('E', elsewhere.str()), DosError::None);
  console::changeDrive("E");
  EXPECT_EQ(list(pc, "A").count, 970);  // no disk
  EXPECT_EQ(list(pc, "Q").count, 967);  // no such drive
  struct Case {
    DosError fault;
    std::int16_t count;
  };
  // Write-protected, unreadable, a root the user may not write, a full disk.
  for (const Case c : {Case{DosError::WriteProtected, 969}, Case{DosError::GeneralFailure, 956},
                       Case{DosError::AccessDenied, 974}, Case{DosError::DiskFull, 960}}) {
    auto faults = std::make_shared<test_support::Faults>();
    faults->openForWriting = c.fault;
    platform::drives().mount('F', std::make_unique<test_support::FaultyFileSystem>(root.str(), faults));
    EXPECT_EQ(list(pc, "F").count, c.count);
  }
  EXPECT_EQ(readAll(elsewhere.path() / "liste.lst"), "the user's");
  expectNoWorkFiles();
}

class OldTreeListing : public TreeListing {
 protected:
  static HeadlessOptions old() {
    HeadlessOptions o;
    o.machine.dosMajor = 3;
    return o;
  }
  OldTreeListing() : TreeListing(old()) {}
};

TEST_F(OldTreeListing, SearchPathBlocksGiveThePaths) {
  tree({"DOS", "SPIELE/SAVES"});
  const Listing l = list(pc, "D");
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.paths, (std::vector<std::string>{"\\DOS", "\\SPIELE", "\\SPIELE\\SAVES"}));
  EXPECT_EQ(l.lines, l.paths);
  expectNoWorkFiles();
}

}  // namespace
}  // namespace torvane::toolkit
