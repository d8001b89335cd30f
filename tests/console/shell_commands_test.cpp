// The interpreter's dir, tree, ver and sort, over small fixture trees on a mounted drive.
#include "torvane/console/shell/shell_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_files.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {
namespace {

using platform::Headless;
using platform::HeadlessOptions;
using namespace platform::literals;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;
namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs one command of the interpreter and returns its output lines.
std::vector<std::string> run(void (*command)(ShellCall&), std::vector<std::string> args = {},
                             std::string input = {}) {
  ShellCall call;
  call.args = std::move(args);
  call.input = std::move(input);
  command(call);
  return linesOf(call.output);
}

// Drive D: on a folder holding DOS and SPIELE\SAVES, a few files and a long name.
class Commands : public ::testing::Test {
 protected:
  explicit Commands(HeadlessOptions options = {}) : pc(options) {
    fs::create_directories(dir.path() / "DOS");
    fs::create_directories(dir.path() / "Spiele" / "Saves");
    writeAll(dir.path() / "a.txt", "0123456789");
    writeAll(dir.path() / "b");
    writeAll(dir.path() / "README", "hello");
    writeAll(dir.path() / "A Long Name.text", "xx");
    EXPECT_EQ(platform::drives().mountHostFolder('D', dir.str()), platform::DosError::None);
  }
  TempDir dir;
  Headless pc;
};

TEST_F(Commands, DirWritesTheColumnsThatListingsRead) {
  const auto lines = run(dirCommand, {"D:\\"});
  ASSERT_GE(lines.size(), 6u);
  // Six head lines, then the entries.
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Datenträger in Laufwerk D hat keine Bezeichnung"_cp437);
  EXPECT_EQ(lines[2].substr(0, 20), " Datenträgernummer: "_cp437);
  EXPECT_EQ(lines[4], " Verzeichnis von D:\\");
  EXPECT_EQ(lines[5], "");
  std::vector<std::string> entries;
  for (std::size_t i = 6; i < lines.size() - 2; ++i) entries.push_back(lines[i].substr(0, 22));
  const std::vector<std::string> expected = {
      "ALONGN~7 TEX         2",  // name 1..8, extension 10..12, size 13..22
      "DOS          <DIR>    ",  // <DIR> in 14..18
      "README               5",
      "SPIELE       <DIR>    ",
      "A        TXT        10",
      "B                    0",
  };
  EXPECT_EQ(entries, expected);
  const std::string files = lines[lines.size() - 2], free = lines.back();
  EXPECT_EQ(files.substr(0, 19), "        4 Datei(en)");  // "Datei" in 11..15
  EXPECT_EQ(files.substr(31, 4), "Byte");                  // in 32..35
  EXPECT_EQ(files.substr(19, 11), "         17");
  EXPECT_EQ(free.substr(24, 4), "Byte");                   // in 25..28
  EXPECT_EQ(free.substr(24), "Byte frei");
}

TEST_F(Commands, DirFiltersByPatternAndSaysWhenNothingMatches) {
  auto lines = run(dirCommand, {"D:\\SPIELE\\*.*"});
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[6].substr(0, 18), ".            <DIR>");
  EXPECT_EQ(lines[7].substr(0, 18), "..           <DIR>");
  EXPECT_EQ(lines[8].substr(0, 18), "SAVES        <DIR>");
  lines = run(dirCommand, {"D:\\*.TXT"});
  EXPECT_EQ(lines[6].substr(0, 22), "A        TXT        10");
  EXPECT_EQ(lines.size(), 9u);
  lines = run(dirCommand, {"D:\\*.XYZ"});
  EXPECT_EQ(lines.back(), "Datei nicht gefunden");
  lines = run(dirCommand, {"Q:\\"});
  EXPECT_EQ(lines, (std::vector<std::string>{errorText(RunError::DeviceUnavailable)}))
      << "errors are written as their text";
}

TEST_F(Commands, TreeDrawsEveryDirectoryWithItsDepth) {
  fs::create_directories(dir.path() / "Spiele" / "Zz");
  const auto lines = run(treeCommand, {"D:\\"});
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(0, 10), "Auflistung");
  EXPECT_EQ(lines[1].substr(0, 17), "Datenträgernummer"_cp437);
  const std::vector<std::string> drawing(lines.begin() + 2, lines.end());
  const std::vector<std::string> expected = {
      "D:\\", "├───DOS"_cp437, "└───SPIELE"_cp437, "    ├───SAVES"_cp437, "    └───ZZ"_cp437,
  };
  EXPECT_EQ(drawing, expected);
  changeDrive("D");
  changeDirectory("D:\\DOS");
  EXPECT_EQ(run(treeCommand), (std::vector<std::string>{lines[0], lines[1], "D:.",
                                                       "Es existieren keine Unterverzeichnisse"}));
}

// A link back up never makes the walk go round, and the walk stays on its file system.
// The drawing of a tree: its lines after the two head lines.
std::vector<std::string> drawingOf(const std::vector<std::string>& lines) {
  return lines.size() < 2 ? lines : std::vector<std::string>(lines.begin() + 2, lines.end());
}

// l0..l<depth> in `at`, each holding the links a and b to the next.
void makeLinkChain(const fs::path& at, int depth) {
  for (int i = 0; i <= depth; ++i) fs::create_directories(at / ("l" + std::to_string(i)));
  for (int i = 0; i < depth; ++i) {
    const fs::path next = "../l" + std::to_string(i + 1);
    fs::create_directory_symlink(next, at / ("l" + std::to_string(i)) / "a");
    fs::create_directory_symlink(next, at / ("l" + std::to_string(i)) / "b");
  }
}

// Links show as directories where they stand; the walk follows one only out of the
// listed tree, never up its own path, off the drive, or twice to the same place.
TEST_F(Commands, TreeListsLinksAsDirectoriesAndEntersEachDirectoryOnce) {
  fs::create_directory_symlink("..", dir.path() / "Spiele" / "Saves" / "up");
  fs::create_directory_symlink("/", dir.path() / "DOS" / "host");
  fs::create_directory_symlink("nowhere", dir.path() / "DOS" / "gone");
  makeLinkChain(dir.path() / "chain", 3);
  struct Case {
    std::string start;
    std::vector<std::string> drawing;
  };
  const Case cases[] = {
      {"D:\\SPIELE", {"D:\\SPIELE", "└───SAVES"_cp437, "    └───UP"_cp437}},  // up its own path
      {"D:\\DOS", {"D:\\DOS", "└───HOST"_cp437}},  // off the drive; a link to nothing is no directory
      // Inside the listed tree a link's target is walked at its own place.
      {"D:\\CHAIN",
       {"D:\\CHAIN", "├───L0"_cp437, "│   ├───A"_cp437, "│   └───B"_cp437, "├───L1"_cp437,
        "│   ├───A"_cp437, "│   └───B"_cp437, "├───L2"_cp437, "│   ├───A"_cp437,
        "│   └───B"_cp437, "└───L3"_cp437}},
      // Out of it, the first link to a place leads there, the second does not.
      {"D:\\CHAIN\\L0",
       {"D:\\CHAIN\\L0", "├───A"_cp437, "│   ├───A"_cp437, "│   │   ├───A"_cp437,
        "│   │   └───B"_cp437, "│   └───B"_cp437, "└───B"_cp437}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawingOf(run(treeCommand, {c.start})), c.drawing) << c.start;
  }
}

TEST_F(Commands, TreeOfALinkChainListsEachDirectoryOnce) {
  // Followed link by link, 2^20 walks; once per directory, 21 folders and 40 links.
  makeLinkChain(dir.path() / "chain", 20);
  const auto lines = drawingOf(run(treeCommand, {"D:\\CHAIN"}));
  EXPECT_EQ(lines.size(), 1u + 21u + 40u);
}

TEST_F(Commands, VerShowsTheMajorVersionAsThe16thCharacter) {
  const auto lines = run(versionCommand);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "TV-DOS Version 6.00");
  EXPECT_EQ(lines[1][15], '6');
}

class OldCommands : public Commands {
 protected:
  static HeadlessOptions old() {
    HeadlessOptions o;
    o.machine.dosMajor = 3;
    o.machine.dosMinor = 30;
    return o;
  }
  OldCommands() : Commands(old()) {}
};

TEST_F(OldCommands, AnOlderVersionListsTheTreeAsSearchPathBlocks) {
  EXPECT_EQ(run(versionCommand)[1], "TV-DOS Version 3.30");
  const auto lines = run(treeCommand, {"D:\\"});
  std::vector<std::string> paths;
  for (const auto& l : lines) {
    if (l.rfind("Suchweg:", 0) == 0) paths.push_back(l.substr(9));
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"\\DOS", "\\SPIELE", "\\SPIELE\\SAVES"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Unterverzeichnisse: SAVES"), lines.end());
}

TEST(SortCommand, SortsCodePage437TextWithLettersFolded) {
  Headless pc;
  const std::string in = "zebra\r\n\x84pfel\r\nApfel\r\nbirne\r\nAPFEL\r\n\x8E" "rger\r\n";
  const std::vector<std::string> sorted = {"Apfel", "APFEL", "birne", "zebra",
                                           "\x84pfel", "\x8E" "rger"};
  EXPECT_EQ(run(sortCommand, {}, in), sorted);
  const std::vector<std::string> backwards(sorted.rbegin(), sorted.rend());
  EXPECT_EQ(run(sortCommand, {"/R"}, in).front(), backwards.front());
  EXPECT_EQ(run(sortCommand, {"/+2"}, "ab\r\nba\r\n"), (std::vector<std::string>{"ba", "ab"}));
}

// As on DOS: the listing goes into the file, and sort gets nothing to sort.
TEST_F(Commands, ARedirectedListingPipesNothingOn) {
  changeDrive("D");
  changeDirectory("D:\\");
  runShell("dir D:\\*.TXT > liste.msk | sort");
  EXPECT_EQ(pc.row(1).find_first_not_of(' '), std::string::npos);
  const auto lines = linesOf(readAll(dir.path() / "liste.msk"));
  EXPECT_EQ(lines[6].substr(0, 22), "A        TXT        10");
}

}  // namespace
}  // namespace torvane::console
