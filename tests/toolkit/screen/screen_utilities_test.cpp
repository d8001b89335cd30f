/*
 * Checks the character table, the desktop background and the print-screen redirect by reading back
 * the headless machine's cells, attributes and memory. The table test scripts its input
 * beforehand, since showCharTable returns only after a key. Print screen is raised through
 * interrupt 0x05 and appends the screen text to PRN.TXT in the current directory, which is why its
 * fixture gives each test a directory of its own. disablePrintScreen points vector 0x05 where 0x28
 * points and keeps the old bytes for restorePrintScreen.
 */
#include "torvane/toolkit/screen/screen_utilities.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/print_screen.hpp"

namespace torvane::toolkit {
namespace {

TEST(CharTable, ShowsEveryCodeInItsCellAndWaitsForAKeyOnly) {
  Headless pc;
  bool clickSeen = false;
  // The callback sits between click and key, so it runs only if the table is still waiting after
  // the click.
  pc.click(10, 10).run([&](Headless&) { clickSeen = true; }).type("q");
  showCharTable();
  EXPECT_TRUE(clickSeen) << "the click did not end the table";
  EXPECT_TRUE(pc.scriptDone());
  EXPECT_FALSE(console::keyWaiting()) << "the key is consumed";

  struct Entry {
    int code, row, column;
  };
  // Codes run down 16 rows from row 5, then move 8 columns right. Code 200 is 72 past 128, that is
  // 4 columns and 8 rows on: row 13, column 8 + 4 * 8 = 40.
  const Entry kEntries[] = {{128, 5, 8}, {143, 20, 8}, {144, 5, 16}, {200, 13, 40}, {255, 20, 64}};
  for (const auto& e : kEntries) {
    const std::string glyph = platform::cp437ToUtf8(std::string(1, static_cast<char>(e.code)));
    expectTextAt(pc, e.row, e.column, " " + std::to_string(e.code) + ":" + glyph + " │");
  }
  expectTextAt(pc, 13, 40, " 200:╚ │ 216:╪ │ 232:Φ │ 248:° │");
  expectTextAt(pc, 13, 72, "        │");  // the frame
  // An entry fills 8 columns and ends in the bar, so the first one, starting at column 8, has it
  // at 15. 0xB3 is the bar's CP437 code.
  for (int r = 5; r <= 20; ++r) {
    for (int c = 15; c <= 71; c += 8) ASSERT_EQ(pc.charAt(r, c), 0xB3) << r << "," << c;
  }
  expectTextAt(pc, 2, 1, "│                       A");
  expectTextAt(pc, 2, 25, "ASCII-Tabelle ab Zeichen #128");
  expectTextAt(pc, 24, 27, "    Ende: Taste drücken...");
  EXPECT_EQ(pc.charAt(1, 1), 0xDA);
  EXPECT_EQ(pc.charAt(25, 80), 0xD9);
  EXPECT_EQ(pc.attrAt(13, 40), 0x07);
  EXPECT_FALSE(pc.cursorVisible());
}

TEST(Desktop, PaintsBackgroundAndBarsForEachMode) {
  struct Case {
    std::int16_t mode;
    int lines;
    std::uint8_t background;
  };
  // Modes 1 and 2 use 25 lines, 3 and 4 use 43; odd modes paint white on blue, even ones white on
  // black.
  const Case kCases[] = {{1, 25, 0x1F}, {2, 25, 0x0F}, {3, 43, 0x1F}, {4, 43, 0x0F}};
  for (const auto& c : kCases) {
    Headless pc;
    console::locate(17, 33);
    paintDesktop(c.mode);
    ASSERT_EQ(pc.machine().video.rows, c.lines) << "mode " << c.mode;
    // The bars on the first and last line consist of blanks, which pc.text() drops at a line's
    // end, so both appear as empty lines.
    std::string want = "\n";
    for (int r = 2; r < c.lines; ++r) want += repeated("▒", 80) + "\n";
    EXPECT_EQ(pc.text(), want + "\n") << "mode " << c.mode;
    for (const int bar : {1, c.lines}) {
      EXPECT_EQ(pc.attrs(bar), repeated("70", 80)) << "mode " << c.mode << " bar " << bar;
    }
    for (int r = 2; r < c.lines; ++r) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(pc.attrAt(r, col), c.background) << "mode " << c.mode << " " << r << "," << col;
      }
    }
    EXPECT_FALSE(pc.cursorVisible());
    EXPECT_EQ(console::currentForeground(), 0);
    // With 8 pixels to a line the limit is 25 * 8 - 1 = 199 or 43 * 8 - 1 = 343.
    EXPECT_EQ(pc.machine().mouse.maxY(), c.lines * 8 - 1) << "the pointer reaches every line";
  }
}

TEST(Desktop, UnknownModeOnlyHidesTheCursor) {
  Headless pc;
  console::setColor(14, 1);
  console::printText("Hallo");
  const auto before = pc.cells();
  for (const int mode : {0, 5, 9, -1}) {
    // Switched on again in every pass, so that each mode has to hide the cursor itself.
    console::setCursorVisible(true);
    paintDesktop(static_cast<std::int16_t>(mode));
    EXPECT_EQ(pc.cells(), before) << "mode " << mode;
    EXPECT_FALSE(pc.cursorVisible()) << "mode " << mode;
  }
}

TEST(Desktop, BackToTwentyFiveLinesAfterFortyThree) {
  Headless pc;
  paintDesktop(4);
  paintDesktop(1);
  EXPECT_EQ(pc.machine().video.rows, 25);
  EXPECT_EQ(attrsAt(pc, 25, 1, 2), "\x70\x70");
  EXPECT_EQ(pc.attrAt(24, 1), 0x1F);
}

// Runs each test in a fresh directory, where the printer file lands.
class PrintScreen : public ::testing::Test {
 protected:
  // The old directory is noted before the change so that TearDown can go back. Removing the folder
  // first clears what an aborted run with the same seed and test name may have left, which matters
  // because printing appends.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("torvane-prn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it: some systems refuse to remove the current directory,
    // and the next test needs a valid one.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  // Gives an empty string when the file does not exist; binary mode keeps the line ends as they
  // were written.
  std::string printed() const {
    std::ifstream in(dir_ / "PRN.TXT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool printerFileExists() const { return std::filesystem::exists(dir_ / "PRN.TXT"); }
  static std::string vectorBytes(Machine& m, std::uint8_t n) {
    // A vector is 4 bytes, offset and segment, at address n * 4 in segment 0: 0x05 lies at 20,
    // 0x28 at 160.
    return m.memory.readString(0, static_cast<std::uint16_t>(n * 4), 4);
  }

  // Built together with the fixture, before SetUp changes the directory, so the tests rely on the
  // printer file following the directory that is current when printing.
  Headless pc;
  std::filesystem::path previous_, dir_;
};

TEST_F(PrintScreen, PrintsTheScreenTextAsLinesAndAppends) {
  console::locate(3, 5);
  console::printText("Grüße   "_cp437);
  console::locate(25, 78);
  console::printText("╔═╗"_cp437);
  Registers r;
  pc.machine().interrupt(0x05, r);
  EXPECT_EQ(printed(), pc.text());
  // The three blanks printed after the word are gone from the line, while the four before column 5
  // stay.
  EXPECT_NE(printed().find("\n    Grüße\n"), std::string::npos);
  pc.machine().interrupt(0x05, r);
  EXPECT_EQ(printed(), pc.text() + pc.text());
  EXPECT_EQ(pc.machine().memory.byte(0x50, 0), 0) << "print-screen status: done";
}

TEST_F(PrintScreen, RedirectRunsTheIdleHandlerAndRestoreLeavesVectorAsItWas) {
  Machine& m = pc.machine();
  const std::string original = vectorBytes(m, 0x05);
  disablePrintScreen();
  // Comparing with vector 0x28 shows that the redirect reuses the idle handler's address and
  // installs no handler of its own.
  EXPECT_EQ(vectorBytes(m, 0x05), vectorBytes(m, 0x28));

  const auto idleBefore = pc.idleCalls();
  Registers r;
  m.interrupt(0x05, r);
  EXPECT_EQ(pc.idleCalls(), idleBefore + 1) << "the idle handler answered";
  EXPECT_FALSE(printerFileExists());

  restorePrintScreen();
  EXPECT_EQ(vectorBytes(m, 0x05), original);
  m.interrupt(0x05, r);
  EXPECT_EQ(printed(), pc.text());

  restorePrintScreen();  // no redirect in force: the all-zero saved bytes are not written
  EXPECT_EQ(vectorBytes(m, 0x05), original);
}

TEST_F(PrintScreen, SecondDisableSavesTheRedirectSoRestoreKeepsIt) {
  Machine& m = pc.machine();
  disablePrintScreen();
  // There is one place for saved bytes. This call fills it with the vector already redirected, so
  // the restore writes 0x28's address back and still clears the flag.
  disablePrintScreen();
  restorePrintScreen();
  EXPECT_EQ(vectorBytes(m, 0x05), vectorBytes(m, 0x28));
  EXPECT_FALSE(printScreenState().redirected);
}

TEST_F(PrintScreen, LandsInTheCurrentDirectoryAndOnCWhenAFloppyIsCurrent) {
  std::filesystem::create_directory(dir_ / "sub");
  auto& drives = platform::drives(pc.machine());
  // The DOS name SUB reaches the host folder "sub", and changing into it moves the place where the
  // file lands.
  ASSERT_EQ(drives.changeDirectory("SUB"), platform::DosError::None);
  Registers r;
  pc.machine().interrupt(0x05, r);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "sub" / "PRN.TXT"));
  ASSERT_EQ(drives.selectDrive('A'), platform::DosError::None);
  pc.machine().interrupt(0x05, r);
  std::ifstream in(dir_ / "sub" / "PRN.TXT", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // Two copies in one file show that the second print, made with A: current, was appended to the
  // same file on C:.
  EXPECT_EQ(s.str(), pc.text() + pc.text()) << "C:'s current directory when A: is current";
  EXPECT_FALSE(printerFileExists());
}

TEST_F(PrintScreen, UnwritablePrinterFileSetsTheFailedStatus) {
  std::filesystem::create_directory(dir_ / "PRN.TXT");  // a directory where the file goes
  Registers r;
  pc.machine().interrupt(0x05, r);
  // The status byte at 0050:0000 is 0xFF after a failure, against 0 after a completed print.
  EXPECT_EQ(pc.machine().memory.byte(0x50, 0), 0xFF);
}

}  // namespace
}  // namespace torvane::toolkit
