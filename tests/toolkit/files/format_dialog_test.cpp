#include "torvane/toolkit/files/format_dialog.hpp"

#include <gtest/gtest.h>

#include "tests/support/error_printing.hpp"
#include "tests/support/dos_tools.hpp"
#include "tests/support/temp_files.hpp"
#include "tests/support/toolkit_fixture.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
namespace {

using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

// The dialog with a format command of the test's own, which records the lines it is given
// and what the screen shows when it starts.
class FormatDialog : public ::testing::Test {
 protected:
  FormatDialog() {
    console::registerShellCommand("format", [this](console::ShellCall& call) {
      std::string line = "format";
      for (const auto& a : call.args) line += " " + a;
      lines.push_back(line);
      banner = test_support::textAt(pc, 4, 1, 80);
      cursorRow = pc.cursorRow();
    });
  }
  // Leaves the dialog with Escape and "Ja".
  void leave() { pc.key(keys::kEscape).wait(1).type("j"); }
  std::vector<std::string> lines;
  std::string banner;
  int cursorRow = 0;
  Headless pc;
};

constexpr int kStartRow = 14, kStartCol = 15;

TEST_F(FormatDialog, ClicksMakeTheCommandLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> clicks;  // (row, column)
    const char* line;
  };
  // clang-format off
  const Case kCases[] = {
      {"no click",                      {},                                "format A:"},
      {"B:, 720 KB, system files",      {{6, 40}, {9, 30}, {11, 20}},      "format B: /N:09 /T:80 /s"},
      {"360 KB in A:",                  {{9, 40}},                         "format A: /4"},
      {"360 KB in B:",                  {{6, 38}, {9, 47}},                "format B: /4"},
      {"1,2 MB makes no switch",        {{8, 40}},                         "format A:"},
      {"the check box twice",           {{11, 12}, {11, 39}},              "format A:"},
      {"between the options: nothing",  {{8, 36}, {8, 37}, {5, 5}},        "format A:"},
      {"the last capacity counts",      {{9, 30}, {8, 25}},                "format A:"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    for (const auto& [row, col] : c.clicks) pc.click(row, col).wait(1);
    pc.click(kStartRow, kStartCol).wait(1);
    leave();
    formatDialog();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0], c.line) << c.name;
    lines.clear();
  }
}

TEST_F(FormatDialog, LayoutAndANewCycleAfterEachRun) {
  std::string first, again;
  pc.run([&](Headless& h) { first = h.text(); })
      .click(6, 40).wait(1).click(11, 20).wait(1)  // B: and the check box ...
      .click(kStartRow, kStartCol).wait(1)
      .run([&](Headless& h) { again = h.text(); });  // ... are gone in the next cycle
  leave();
  formatDialog();
  for (const char* text : {"Formatieren", "Laufwerk: ", "(\x04) A:", "( ) B:", "Kapazität: ",
                           "(\x04) 1,44 MB", "( ) 1,2 MB", "( ) 720 KB", "( ) 360 KB",
                           "[ ] Systemdateien übertragen", "< Starten >", "< Ende >", "╟──"}) {
    const std::string utf8 = platform::cp437ToUtf8(platform::utf8ToCp437(text));
    EXPECT_NE(first.find(utf8), std::string::npos) << text << "\n" << first;
  }
  EXPECT_EQ(first, again);
  expectTextAt(pc, 13, 10, "╟──────────────────────────────────────────────────────────╢");
  EXPECT_EQ(pc.attrAt(6, 12), 0x70) << "black on grey";
}

// The banner was shown on rows 11 to 13 with the cursor left at row 13: the 20 line ends
// put it on rows 3 to 5 and the cursor on row 25 when the command starts.
TEST_F(FormatDialog, TheBannerStandsOnRows3To5WhenTheCommandStarts) {
  pc.click(kStartRow, kStartCol).wait(1);
  leave();
  formatDialog();
  EXPECT_NE(banner.find("Abbruch mit CTRL-C / STRG-C"), std::string::npos) << banner;
  EXPECT_EQ(cursorRow, 25);
}

TEST_F(FormatDialog, LeavingAsksFirst) {
  // Escape and "Nein", a key, a click outside: still waiting; then "Ende" and "Ja".
  pc.key(keys::kEscape).wait(1).type("n").type("x").click(20, 5).wait(1).click(14, 62).wait(1)
      .type("j");
  mouseHide();
  const int before = pc.machine().mouse.visibility();
  formatDialog();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(pc.machine().mouse.visibility(), before) << "Ende: the pointer is hidden again";
  leave();
  formatDialog();
  EXPECT_EQ(pc.machine().mouse.visibility(), before + 1) << "Escape: the pointer stays shown";
}

// The real format command behind the dialog: a 720 KB disk with the system files, which
// the field's tools accept.
TEST(FormatDialogOnADisk, FormatsTheImageInTheDrive) {
  TempDir dir;
  const std::string image = dir / "disk.img";
  writeAll(image);
  Headless pc;
  ASSERT_EQ(pc.machine().floppies.drive(0).insert(image), platform::DeviceError{});
  pc.click(9, 30).wait(1).click(11, 20).wait(1).click(kStartRow, kStartCol).wait(1)
      .key(keys::kEnter)                       // the disk is in
      .type("SPIELE").key(keys::kEnter)        // its label
      .type("n");                              // no other
  pc.key(keys::kEscape).wait(1).type("j");
  formatDialog();
  EXPECT_EQ(readAll(image).size(), 737280u);
  using namespace test_support::dos_tools;
  if (!haveTools()) GTEST_SKIP() << "dosfstools or mtools missing";
  const ToolRun check = fsck(image);
  EXPECT_EQ(check.status, 0) << check.output;
  const ToolRun listing = run("mdir -a -i " + inQuotes(image) + " ::/");
  EXPECT_NE(listing.output.find("Volume in drive : is SPIELE"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("TVBIOS   SYS"), std::string::npos) << listing.output;
}

}  // namespace
}  // namespace torvane::toolkit
