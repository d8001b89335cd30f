#include "torvane/console/shell/shell.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/screen_text.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell_parser.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::console {
namespace {

using test_support::expectTextAt;
using test_support::readAll;
using test_support::TempDir;

namespace fs = std::filesystem;
using platform::Headless;

// A host path of 8.3 names as DOS programs see it: "C:", backslashes, capitals.
std::string dosForm(const fs::path& p) {
  std::string s = "C:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(ShellParser, SplitsPipesRedirectionsNamesAndArguments) {
  const auto S = [](std::string name, std::vector<std::string> args = {}, std::string in = "",
                    std::string out = "", bool append = false,
                    std::vector<std::size_t> quoted = {}) {
    return ShellStage{std::move(name), std::move(args), std::move(in), std::move(out), append,
                      std::move(quoted)};
  };
  struct Case {
    const char* line;
    std::vector<ShellStage> stages;
  };
  const Case cases[] = {
      {"cd", {S("cd")}},
      {"CD \\games\\tq", {S("CD", {"\\games\\tq"})}},
      {"cd\\", {S("cd", {"\\"})}},
      {"cd..", {S("cd", {".."})}},
      {"  a:  ", {S("a:")}},
      {"cd \"My Games\"", {S("cd", {"My Games"}, "", "", false, {0})}},
      {"dir /w \"/home/me\" \"\"", {S("dir", {"/w", "/home/me", ""}, "", "", false, {1, 2})}},
      {"dir C:\\DATEN\\*.TXT > liste.msk | sort",
       {S("dir", {"C:\\DATEN\\*.TXT"}, "", "liste.msk"), S("sort")}},
      {"tree >> liste.lst", {S("tree", {}, "", "liste.lst", true)}},
      {">version.lst ver", {S("ver", {}, "", "version.lst")}},
      {"sort <in.txt>out.txt", {S("sort", {}, "in.txt", "out.txt")}},
      {"say \"a|b>c\" > \"x y\"", {S("say", {"a|b>c"}, "", "x y", false, {0})}},
      {"ver|sort|sort", {S("ver"), S("sort"), S("sort")}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    const auto stages = parseCommandLine(c.line);
    ASSERT_TRUE(stages) << c.line;
    EXPECT_EQ(*stages, c.stages) << c.line;
  }
  for (const char* bad : {"dir >", "dir > ", "sort <", "| sort", "dir | | sort", "dir |", "> x"}) {
    EXPECT_FALSE(parseCommandLine(bad)) << bad;
  }
}

class Shell : public ::testing::Test {
 protected:
  Shell() {
    // Two commands of the test's own: one writes its arguments, one upper-cases its input.
    registerShellCommand("say", [](ShellCall& call) {
      std::string line;
      for (const auto& a : call.args) line += (line.empty() ? "" : " ") + a;
      call.output += line + "\r\n";
    });
    registerShellCommand("UPPER", [](ShellCall& call) {
      for (char c : call.input) call.output += static_cast<char>(std::toupper(c));
    });
  }
  TempDir dir;
  Headless pc;
};

TEST_F(Shell, CdPrintsAndChangesTheDirectoryAndTheChangeStays) {
  fs::create_directories(dir.path() / "Games" / "TQ");
  changeDirectory(dir.path().string());
  runShell("cd");
  expectTextAt(pc, 1, 1, dosForm(dir.path()));
  EXPECT_EQ(cursorRow(), 2);

  runShell("cd games\\tq");  // case fallback, relative
  EXPECT_EQ(currentDirectory(), dosForm(dir.path() / "Games" / "TQ"));
  runShell("chdir..");
  EXPECT_EQ(currentDirectory(), dosForm(dir.path() / "Games"));
  runShell("cd c:");
  expectTextAt(pc, 2, 1, dosForm(dir.path() / "Games"));
  runShell("cd\\");
  EXPECT_EQ(currentDirectory(), "C:\\");
  runShell("CD " + dir.path().string() + "/nope");
  EXPECT_EQ(currentDirectory(), "C:\\");
  expectTextAt(pc, 3, 1, "Pfad nicht gefunden!");
}

TEST_F(Shell, DriveChangeNeedsAReadyDrive) {
  runShell("A:");
  EXPECT_EQ(currentDirectory().substr(0, 2), "C:");
  expectTextAt(pc, 1, 1, "Diskette / Platte ");
  runShell("q:");
  EXPECT_EQ(currentDirectory().substr(0, 2), "C:");
  expectTextAt(pc, 2, 1, "Gerät nicht verfügbar.");
  changeDrive("A");  // selecting an empty drive works; the shell brings C: back
  runShell("c:");
  EXPECT_EQ(currentDirectory().substr(0, 2), "C:");
  EXPECT_EQ(pc.row(3), std::string(80, ' '));
}

TEST_F(Shell, PipesAndRedirectionsCarryTheText) {
  const std::string out = dir / "out.txt";
  runShell("say hallo welt | upper > " + out);
  EXPECT_EQ(readAll(out), "HALLO WELT\r\n");
  runShell("say noch eine >> " + out);
  EXPECT_EQ(readAll(out), "HALLO WELT\r\nnoch eine\r\n");
  runShell("upper < " + out + " | upper");
  expectTextAt(pc, 1, 1, "HALLO WELT");
  expectTextAt(pc, 2, 1, "NOCH EINE");
  runShell("say weg > nul");
  runShell("say > " + out + " | upper");  // the file took the text: nothing reaches upper
  EXPECT_EQ(readAll(out), "\r\n");
  EXPECT_EQ(pc.row(3), std::string(80, ' '));
  EXPECT_EQ(cursorRow(), 3);
}

TEST_F(Shell, UnknownCommandsSaySoAndChangeNothing) {
  const std::string before = currentDirectory();
  runShell("fdisk a:");
  expectTextAt(pc, 1, 1, "Unbekannter Befehl: fdisk ");
  runShell("xyz > " + (dir / "x.txt"));
  EXPECT_EQ(readAll(dir / "x.txt"), "Unbekannter Befehl: xyz\r\n");
  runShell("dir >");
  expectTextAt(pc, 2, 1, "Syntaxfehler ");
  EXPECT_EQ(currentDirectory(), before);
}

TEST_F(Shell, NoLineReachesAHostShell) {
  const std::string marker = dir / "marker";
  const std::string lines[] = {
      "touch " + marker,           "/usr/bin/touch " + marker,   "sh -c 'touch " + marker + "'",
      "cd; touch " + marker,       "cd & touch " + marker,       "cd && touch " + marker,
      "cd `touch " + marker + "`", "cd $(touch " + marker + ")", "say x > $(touch " + marker + ")",
  };
  changeDirectory(dir.path().string());
  for (const auto& line : lines) {
    runShell(line);
    EXPECT_FALSE(fs::exists(marker)) << line;
  }
  EXPECT_EQ(currentDirectory(), dosForm(dir.path()));
}

TEST_F(Shell, FailingRedirectionsRaiseTheirErrors) {
  fs::create_directory(dir.path() / "sub");
  bool ran = false;
  registerShellCommand("mark", [&](ShellCall&) { ran = true; });
  struct Case {
    std::string line;
    int expected;
    bool runs;
  };
  // A sparse file one byte past the limit: refused before anything is read.
  fs::resize_file((test_support::writeAll(dir / "big.txt"), dir / "big.txt"),
                  kLongestRedirection + 1);
  test_support::writeAll(dir / "limit.txt", std::string(kLongestRedirection, 'x'));
  const Case cases[] = {
      {"mark < " + (dir / "big.txt"), 7, false},
      {"mark < " + (dir / "limit.txt") + " | mark < " + (dir / "big.txt"), 7, true},
      {"mark < " + (dir / "missing.txt"), 53, false},       {"mark < " + (dir / "sub"), 75, false},
      // A ">" file is opened before its command runs: one that cannot be written stops
      // the line before the command.
      {"mark > " + (dir / "nodir/x.txt"), 76, false},       {"mark > " + (dir / "sub"), 75, false},
      {"mark > " + (dir / "sub") + " | say nie", 75, false},
  };
  for (const auto& c : cases) {
    ran = false;
    std::vector<int> raised;
    {
      ErrorScope scope([&] {
        raised.push_back(number(errorNumber()));
        return Resolution::ResumeNext;
      });
      runShell(c.line);
    }
    EXPECT_EQ(raised, std::vector<int>{c.expected}) << c.line;
    EXPECT_EQ(ran, c.runs) << c.line;
  }
  EXPECT_EQ(pc.text().find("nie"), std::string::npos);  // the rest of the line did not run
}

// Ctrl+C while a command works: the command stops at its next step with "^C", the rest of
// the line does not run, and no half-written output stays: a file its redirection made is
// gone, one it emptied stays empty, one it appended to has its old length again.
TEST_F(Shell, CtrlCStopsTheCommandAndLeavesNoHalfWrittenOutput) {
  int steps = 0;
  registerShellCommand("long", [&](ShellCall& call) {
    for (int i = 0; i < 1000; ++i) {
      call.output += std::string(100, 'x') + "\r\n";
      ++steps;
      if (i == 700) pc.stop();  // Ctrl+C, after a first part went into the file
      call.step("Zeilen");
    }
  });
  const std::string made = dir / "made.txt", emptied = dir / "emptied.txt", grown = dir / "grown.txt";
  test_support::writeAll(emptied, "old");
  test_support::writeAll(grown, "old");
  struct Case {
    std::string line, file;
    bool exists;
    std::string content;
  };
  const Case cases[] = {
      {"long > " + made + " | say nie", made, false, ""},
      {"long > " + emptied, emptied, true, ""},
      {"long >> " + grown, grown, true, "old"},
  };
  for (const auto& c : cases) {
    steps = 0;
    runShell(c.line);
    EXPECT_TRUE(lastShellStopped()) << c.line;
    EXPECT_EQ(steps, 701) << c.line;
    EXPECT_EQ(fs::exists(c.file), c.exists) << c.line;
    if (c.exists) {
      EXPECT_EQ(readAll(c.file), c.content) << c.line;
    }
  }
  EXPECT_NE(pc.text().find("^C"), std::string::npos);
  EXPECT_EQ(pc.text().find("nie"), std::string::npos);
  runShell("say weiter");
  EXPECT_FALSE(lastShellStopped());
  EXPECT_NE(pc.text().find("weiter"), std::string::npos) << "the program goes on";
}

// A command at work longer than half a second shows the count of its steps below the
// cursor, and the row comes back when it is done.
TEST_F(Shell, ALongCommandShowsItsCountAndPutsTheRowBack) {
  printText("davor", true);
  const std::string rowBefore = pc.row(3);
  std::string seen;
  registerShellCommand("slow", [&](ShellCall& call) {
    for (int i = 0; i < 9; ++i) {
      usleep(100'000);
      call.step("Dinge");
    }
  });
  pc.run([&](Headless& h) { seen = h.row(3); });  // at the command's first look at the screen
  runShell("slow > nul");
  EXPECT_NE(seen.find(" 5 Dinge "), std::string::npos) << seen;
  EXPECT_EQ(pc.row(3), rowBefore);
  EXPECT_EQ(cursorRow(), 2);
}

}  // namespace
}  // namespace torvane::console
