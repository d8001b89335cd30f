#include "torvane/toolkit/files/directory_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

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

// Drive D: on a folder of its own, current, in its root.
class FileListing : public ::testing::Test {
 protected:
  FileListing() {
    EXPECT_EQ(platform::drives().mountHostFolder('D', dir.str()), platform::DosError::None);
    console::changeDrive("D");
    writeAll(dir.path() / "A.TXT", "0123456789");
    writeAll(dir.path() / "B");
    writeAll(dir.path() / "README", "hello");
    fs::create_directory(dir.path() / "SUB");
  }
  std::vector<std::string> files;
  std::int16_t count = -1;
  TempDir dir;
  Headless pc;
};

// Directories, empty files and the work file are left out; a "liste.msk" of the user's
// stays as it was.
TEST_F(FileListing, OneLinePerFileWithNameExtensionAndSize) {
  writeAll(dir.path() / "liste.msk", "the user's own");
  listDirectoryFiles("D:\\", files, count, "");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(files.size(), 251u);
  EXPECT_EQ(files[1], "A        TXT        10");
  EXPECT_EQ(files[2], "README               5");
  EXPECT_EQ(files[3], "");
  EXPECT_EQ(readAll(dir.path() / "liste.msk"), "the user's own");
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "liste.msk" || name.find("msk") == std::string::npos)
        << "no work file is left: " << name;
  }
  EXPECT_FALSE(pc.cursorVisible());
}

TEST_F(FileListing, AMaskNarrowsAndAMissOrAnUnreadyDriveGivesNothing) {
  listDirectoryFiles("D:\\", files, count, "*.TXT");
  EXPECT_EQ(count, 1);
  listDirectoryFiles("D:\\", files, count, "*.XYZ");
  EXPECT_EQ(count, 0);
  listDirectoryFiles("A:\\", files, count, "");  // the listing is one error line
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "liste.msk"));
}

TEST_F(FileListing, MoreThan250FilesKeepTheFirst250AfterAMessage) {
  for (int i = 0; i < 251; ++i) writeAll(dir.path() / ("F" + std::to_string(1000 + i)), "x");
  std::string box;
  pc.run([&](Headless& h) { box = h.text(); }).key(keys::kEnter);
  listDirectoryFiles("D:\\", files, count, "F*");
  EXPECT_EQ(count, 250);
  EXPECT_NE(box.find("Mehr als 250 Dateien im Verzeichnis!"), std::string::npos) << box;
  EXPECT_NE(box.find("Bitte Verzeichnis verringern!"), std::string::npos) << box;
  EXPECT_TRUE(pc.scriptDone()) << "the box came once";
  EXPECT_EQ(files[250].substr(0, 5), "F1249");
  EXPECT_FALSE(fs::exists(dir.path() / "liste.msk"));
}

// A path and mask are one argument of the command line: what looks like syntax in them is
// text. A host folder whose name holds "|", "<" and ">" lists; a name that would have run
// a second command runs nothing.
TEST_F(FileListing, NothingInAPathOrMaskActsAsSyntax) {
  const fs::path odd = dir.path() / "a|b <c> d";
  fs::create_directory(odd);
  writeAll(odd / "X.TXT", "xx");
  listDirectoryFiles("C:" + odd.string() + "/", files, count, "");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(files[1], "X        TXT         2");
  fs::create_directory(dir.path() / "inj");
  for (const char* path : {"D:\\x|ver >D:\\inj\\pwned.txt|\\",
                                  "D:\\\"|ver >D:\\inj\\pwned.txt|\\"}) {
    listDirectoryFiles(path, files, count, "");
    EXPECT_EQ(count, 0) << path;
    listDirectoryFiles("D:\\", files, count, "x|ver >D:\\inj\\pwned.txt");
    EXPECT_EQ(count, 0) << path;
  }
  EXPECT_TRUE(fs::is_empty(dir.path() / "inj")) << "nothing was made";
}

// The work file takes a free name whatever holds "liste.msk", and never writes through a
// link; Ctrl+C during the dir command comes back as kFilesStopped, nothing left behind.
TEST_F(FileListing, TheWorkFileFollowsNoLinkAndCtrlCStopsTheListing) {
  TempDir outside;
  fs::create_symlink(outside.path() / "v2", dir.path() / "liste.msk");
  fs::create_directory(dir.path() / "LISTE1.MSK");
  listDirectoryFiles("D:\\", files, count, "");
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "liste.msk"));
  EXPECT_FALSE(fs::exists(outside.path() / "v2"));
  pc.stop();
  listDirectoryFiles("D:\\", files, count, "");
  EXPECT_EQ(count, kFilesStopped);
  EXPECT_FALSE(fs::exists(dir.path() / "liste2.msk"));
  pc.stop();
  std::string name = "D:\\";
  pickFile(name, files, count, "");
  EXPECT_EQ(name, ".") << "a stop is a cancel";
}

TEST_F(FileListing, PickFileGivesNameDotExtension) {
  struct Case {
    int row;  // the entry clicked, 0 for "Abbruch"
    std::string name;
  };
  for (const Case& c : {Case{5, "A.TXT"}, Case{6, "README."}, Case{0, "."}}) {
    if (c.row > 0) {
      pc.click(c.row, 40).wait(1).key(keys::kEnter);
    } else {
      pc.type("a");
    }
    std::string name = "D:\\";
    pickFile(name, files, count, "");
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace torvane::toolkit
