#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/faulty_file_system.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/maximizer/main_menu.hpp"
#include "torvane/maximizer/saved_game_patch.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::maximizer {
namespace {

using test_support::expectTextAt;
using test_support::FileSizeLimit;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;

namespace fs = std::filesystem;
using platform::Headless;
namespace keys = platform::keys;

// A recognisable 1 KB file: byte i holds i mod 251.
std::string sample(std::size_t size = 1024) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

// Runs the whole program on the headless machine until it ends with "9".
void runToQuit(Headless& pc) {
  pc.type("9").key(keys::kEnter);
  runMainMenu();
  EXPECT_TRUE(pc.scriptDone());
}

TEST(MainMenu, DrawsTheMainScreenWithItsColours) {
  Headless pc;
  pc.run([](Headless& h) {
    expectTextAt(h, 1, 25, "Torvane");
    EXPECT_EQ(h.attrAt(1, 1), 0x5E);  // yellow on magenta
    EXPECT_EQ(h.attrAt(25, 80), 0x5E);
    EXPECT_EQ(h.attrAt(25, 13), 0x5F);  // the credit line, bright white on magenta
    expectTextAt(h, 8, 30, "1 - Description");
    expectTextAt(h, 9, 30, "2 - Maximize Money");
    expectTextAt(h, 10, 30, "3 - Maximize Missiles/Bombs");
    expectTextAt(h, 12, 30, "9 - Quit");
    expectTextAt(h, 15, 30, "Select: ");
    EXPECT_EQ(h.attrAt(15, 38), 0x4E);  // the choice field, yellow on red
    EXPECT_EQ(h.attrAt(8, 30), 0x07);
    EXPECT_EQ(h.cursorRow(), 15);
    EXPECT_EQ(h.cursorColumn(), 38);
  });
  runToQuit(pc);
  // "9" leaves a cleared light-grey-on-black screen.
  EXPECT_EQ(pc.text(), std::string(25, '\n'));
  EXPECT_EQ(pc.attrAt(1, 1), 0x07);
}

TEST(MainMenu, ChoicesThatMeanNothingAskAgainWithoutRedrawing) {
  Headless pc;
  std::string before;
  pc.run([&](Headless& h) { before = h.cells(); });
  pc.key(keys::kEnter);             // empty field: a blank choice
  pc.type("4").key(keys::kEnter);   // accepted by the field, selects nothing
  pc.type("x").key(keys::kEnter);   // not typeable at all
  pc.type("1").key(keys::kEscape);  // Escape: asked again, empty
  pc.run([&](Headless& h) {
    // Only the choice cell may differ (it shows the last accepted character or a blank).
    std::string now = h.cells();
    const std::size_t choiceCell = (15 - 1) * platform::Video::kRowBytes + (38 - 1) * 2;
    now[choiceCell] = before[choiceCell];
    EXPECT_EQ(now, before);
  });
  runToQuit(pc);
}

TEST(MainMenu, DescriptionWaitsForAKeyThenTheMenuReturns) {
  Headless pc;
  pc.type("1").key(keys::kEnter);
  pc.run([](Headless& h) {
    expectTextAt(h, 1, 1, "This little program sets the values of missiles, bombs & money to:");
    expectTextAt(h, 2, 1, "- Missiles: 255");
    expectTextAt(h, 3, 1, "- Bombs   : 255");
    expectTextAt(h, 4, 1, "- Money   : 65.535.000");
    expectTextAt(h, 20, 1, "And now press any key to continue.");
    for (int r : {5, 10, 16, 19, 21}) EXPECT_EQ(h.row(r), std::string(80, ' ')) << r;
  });
  pc.click(3, 3);  // clicks do not end the description
  pc.type("q");
  pc.run([](Headless& h) { expectTextAt(h, 12, 30, "9 - Quit"); });
  runToQuit(pc);
}

TEST(MainMenu, ScreenSaverAfterTwoIdleMinutesGivesTheMenuBackExactly) {
  Headless pc;
  std::string menu;
  pc.run([&](Headless& h) { menu = h.cells(); });
  pc.wait(125).run([](Headless& h) {
    EXPECT_NE(h.text().find("│ Taste drücken... │"), std::string::npos) << h.text();
    EXPECT_EQ(h.text().find("9 - Quit"), std::string::npos);
  });
  pc.type("x");  // ends the screen saver; it is not typed into the field
  pc.run([&](Headless& h) {
    EXPECT_EQ(h.cells(), menu);
    EXPECT_EQ(h.cursorRow(), 15);
    EXPECT_EQ(h.cursorColumn(), 38);
    EXPECT_TRUE(h.cursorVisible());
  });
  runToQuit(pc);
  EXPECT_LT(pc.elapsed_ms(), 130'000);
}

struct PatchCase {
  const char* choice;
  std::vector<std::size_t> offsets0;
};

TEST(PatchSavedGame, ChangesExactlyTheListedBytes) {
  const PatchCase cases[] = {
      {"3", {367, 369, 371, 373, 375, 377, 379, 381, 383}},
      {"2", {393, 394}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir.path() / "quebec-1.sav";
    writeAll(file, sample());
    Headless pc;
    pc.type(c.choice).key(platform::keys::kEnter);
    pc.type("  " + file.string() + "   ").key(keys::kEnter);
    pc.run([](Headless& h) {
      expectTextAt(h, 10, 1, "Order will be delivered before next mission.");
      EXPECT_EQ(h.row(11), std::string(80, ' '));
      expectTextAt(h, 12, 1, "Press space to continue.");
      EXPECT_EQ(h.attrAt(10, 1), 0x4E);  // the colours the path field left: yellow on red
    });
    pc.type("x");
    runToQuit(pc);
    std::string expected = sample();
    for (auto o : c.offsets0) expected[o] = '\xFF';
    EXPECT_EQ(readAll(file), expected) << "choice " << c.choice;
  }
}

TEST(PatchSavedGame, ShortFileIsLengthenedAndRepeatingChangesNothingMore) {
  TempDir dir;
  const auto file = dir.path() / "short.sav";
  writeAll(file, sample(100));
  Headless pc;
  for (int round = 0; round < 2; ++round) {
    pc.type("3").key(keys::kEnter).type(file.string()).key(keys::kEnter).type(" ");
  }
  runToQuit(pc);
  const std::string bytes = readAll(file);
  ASSERT_EQ(bytes.size(), 384u);
  EXPECT_EQ(bytes.substr(0, 100), sample(100));
  EXPECT_EQ(bytes[383], '\xFF');
  EXPECT_EQ(bytes[382], '\0');
}

TEST(PatchSavedGame, BadPathsShowTheErrorLineAndWriteNothing) {
  TempDir dir;
  fs::create_directory(dir.path() / "dir");
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  fs::create_symlink("target.sav", dir.path() / "dangling.sav");  // a link to no file
  const std::string paths[] = {(dir.path() / "missing.sav").string(), (dir.path() / "dir").string(),
                               (dir.path() / "fifo").string(),
                               (dir.path() / "dangling.sav").string(), ""};
  for (const auto& path : paths) {
    Headless pc;
    pc.type("3").key(keys::kEnter).type(path).key(keys::kEnter);
    pc.run([](Headless& h) {
      expectTextAt(h, 10, 10, "Error in path / file. Please verify.");
      EXPECT_EQ(h.attrAt(10, 10), 0x07);
    });
    pc.wait(2.5).run([](Headless& h) {
      EXPECT_EQ(h.text().find("Error in path"), std::string::npos) << "the line is gone";
      expectTextAt(h, 12, 30, "9 - Quit");  // back at the menu
    });
    runToQuit(pc);
    EXPECT_FALSE(fs::exists(dir.path() / "missing.sav"));
    EXPECT_FALSE(fs::exists(dir.path() / "target.sav")) << "the patch creates no file";
  }
}

TEST(PatchSavedGame, KeyDuringTheErrorLineEndsItAndReachesTheChoiceField) {
  TempDir dir;
  Headless pc;
  pc.type("3").key(keys::kEnter).type((dir.path() / "none").string()).key(keys::kEnter);
  pc.wait(0.5).type("9");  // during the two seconds: ends them, becomes the choice
  pc.key(keys::kEnter);
  runMainMenu();
  EXPECT_LT(pc.elapsed_ms(), 2000);
  EXPECT_TRUE(pc.scriptDone());
}

TEST(PatchSavedGame, FailedWriteShowsTheErrorOnceAndNoConfirmation) {
  TempDir dir;
  const auto file = dir.path() / "big.sav";
  writeAll(file, sample(200));
  Headless pc;
  pc.type("3").key(keys::kEnter).type(file.string()).key(keys::kEnter);
  pc.run([](Headless& h) { expectTextAt(h, 10, 10, "Error in path / file. Please verify."); });
  // After the one error line (two seconds) the menu is back: no second error, no
  // confirmation waiting for a key.
  pc.wait(2.5).run([](Headless& h) {
    EXPECT_EQ(h.text().find("Order will be delivered"), std::string::npos);
    expectTextAt(h, 12, 30, "9 - Quit");
  });
  {
    FileSizeLimit limit(300);
    pc.type("9").key(keys::kEnter);
    runMainMenu();
  }
  EXPECT_TRUE(pc.scriptDone());
  EXPECT_LT(pc.elapsed_ms(), 4000) << "the error line was shown once";
  EXPECT_EQ(readAll(file), sample(200));
}

// The bytes reach the disk only when the close makes them durable: a sync that fails is a
// failed patch, shown once, with no confirmation.
TEST(PatchSavedGame, FailedSyncAtTheCloseShowsTheErrorAndNoConfirmation) {
  TempDir dir;
  writeAll(dir.path() / "q.sav", sample());
  Headless pc;
  auto faults = std::make_shared<test_support::Faults>();
  faults->sync = platform::DosError::GeneralFailure;
  platform::drives().mount('D',
                           std::make_unique<test_support::FaultyFileSystem>(dir.str(), faults));
  int errorLines = 0;
  pc.type("3").key(keys::kEnter).type("D:\\Q.SAV").key(keys::kEnter);
  pc.run([&](Headless& h) {
    expectTextAt(h, 10, 10, "Error in path / file. Please verify.");
    ++errorLines;
  });
  pc.wait(2.5).run([](Headless& h) {
    EXPECT_EQ(h.text().find("Order will be delivered"), std::string::npos);
    expectTextAt(h, 12, 30, "9 - Quit");
  });
  runToQuit(pc);
  EXPECT_EQ(errorLines, 1);
  EXPECT_LT(pc.elapsed_ms(), 4000) << "the error line was shown once";
}

TEST(PatchSavedGame, EscapeOffersThePathFieldAgainEmpty) {
  TempDir dir;
  const auto file = dir.path() / "q.sav";
  writeAll(file, sample());
  Headless pc;
  pc.type("2").key(keys::kEnter).type("abc").key(keys::kEscape);
  pc.run([](Headless& h) {
    expectTextAt(h, 5, 2, "Enter full path & name of saved game with extension");
    expectTextAt(h, 7, 2, std::string(70, ' '));
    EXPECT_EQ(h.attrAt(7, 2), 0x4E);
  });
  pc.type(file.string()).key(keys::kEnter).type(" ");
  runToQuit(pc);
  EXPECT_EQ(static_cast<unsigned char>(readAll(file)[393]), 0xFF);
}

// A patch is a DOS program's work: a hook on interrupt 21h sees the open of the saved game,
// its length, one seek and one write of 255 for each byte, the commit and the close, in
// this order, and nothing else is written.
TEST(PatchSavedGame, AHookOnDosSeesTheOpenTheWritesAndTheClose) {
  TempDir dir;
  const auto file = dir.path() / "quebec-1.sav";
  writeAll(file, sample());
  Headless pc;
  struct Call {
    std::uint16_t function;  // AH, or AX for the long-name functions (71xxh)
    std::uint16_t handle;    // BX
    std::string detail;      // the name opened, the position sought, the bytes written
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  platform::Machine& m = pc.machine();
  platform::InterruptHook watch(m, 0x21, [&](platform::Registers& r, const auto& previous) {
    Call c{r.ah() == 0x71 ? r.ax : std::uint16_t{r.ah()}, r.bx, {}};
    if (r.ah() == 0x3D) c.detail = m.memory.readAsciiz(r.ds, r.dx, 4096);
    if (r.ah() == 0x42) c.detail = std::to_string((std::uint32_t{r.cx} << 16) | r.dx);
    if (r.ah() == 0x40) c.detail = m.memory.readString(r.ds, r.dx, r.cx);
    const std::uint8_t al = r.al();
    previous(r);
    EXPECT_FALSE(r.carry()) << std::hex << c.function;
    if (c.function == 0x3D) {
      EXPECT_EQ(al, 0x02) << "read and write";
      c.handle = r.ax;  // the handle DOS gave
    }
    calls.push_back(std::move(c));
  });
  pc.type("3").key(keys::kEnter).type(file.string()).key(keys::kEnter).type(" ");
  runToQuit(pc);

  ASSERT_FALSE(calls.empty());
  const std::uint16_t h = calls.front().handle;
  std::vector<Call> expected = {{0x3D, h, file.string()}, {0x7142, h, {}}};
  std::string bytes = sample();
  for (const int offset0 : {367, 369, 371, 373, 375, 377, 379, 381, 383}) {
    expected.push_back({0x42, h, std::to_string(offset0)});
    expected.push_back({0x40, h, "\xFF"});
    bytes[static_cast<std::size_t>(offset0)] = '\xFF';
  }
  expected.push_back({0x68, h, {}});
  expected.push_back({0x3E, h, {}});
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(readAll(file), bytes);
}

}  // namespace
}  // namespace torvane::maximizer
