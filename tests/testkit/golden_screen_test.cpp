#include "torvane/testkit/golden_screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::testkit {
namespace {

using platform::Headless;
using test_support::readAll;
using test_support::TempDir;
namespace fs = std::filesystem;

// Sets TORVANE_UPDATE_GOLDEN for the lifetime of the object.
class Updating {
 public:
  Updating() { ::setenv("TORVANE_UPDATE_GOLDEN", "1", 1); }
  ~Updating() { ::unsetenv("TORVANE_UPDATE_GOLDEN"); }
};

// A golden file is written on request, then holds: the same screen passes; another text,
// or other colours when they are compared, fails, says which row, and leaves the screen as
// seen beside the file; a missing file fails the same way.
TEST(GoldenScreen, WrittenOnRequestComparedOtherwise) {
  TempDir dir;
  const fs::path golden = dir.path() / "screen.txt";
  Headless pc;
  console::locate(3, 5);
  console::printText("Hallo");
  const fs::path textOnly = dir.path() / "text-only.txt";
  {
    Updating updating;
    EXPECT_TRUE(checkScreen(pc, golden, Compare::TextAndAttributes).ok);
    EXPECT_TRUE(checkScreen(pc, textOnly).ok);
  }
  EXPECT_EQ(readAll(golden), goldenForm(pc, Compare::TextAndAttributes));
  EXPECT_TRUE(readAll(golden).starts_with("text\n|" + std::string(80, ' ') + "|\n"));
  EXPECT_TRUE(checkScreen(pc, golden, Compare::TextAndAttributes).ok);
  EXPECT_FALSE(fs::exists(dir.path() / "screen.seen.txt"));

  console::locate(3, 6);
  console::printText("e");
  ScreenCheck check = checkScreen(pc, golden, Compare::TextAndAttributes);
  EXPECT_FALSE(check.ok);
  EXPECT_NE(check.message.find("text of row 3"), std::string::npos) << check.message;
  EXPECT_EQ(readAll(dir.path() / "screen.seen.txt"), goldenForm(pc, Compare::TextAndAttributes));
  EXPECT_EQ(readAll(dir.path() / "screen.seen.svg"), pc.svg());
  EXPECT_NE(check.message.find((dir.path() / "screen.seen.svg").string()), std::string::npos);

  console::locate(3, 6);
  console::printText("a");  // the text is back ...
  console::setColor(14, 1);
  console::locate(10, 1);
  console::printText(" ");  // ... but a blank has other colours
  EXPECT_TRUE(checkScreen(pc, textOnly).ok) << "colours are not compared unless asked";
  check = checkScreen(pc, golden, Compare::TextAndAttributes);
  EXPECT_FALSE(check.ok);
  EXPECT_NE(check.message.find("attributes of row 10"), std::string::npos) << check.message;

  check = checkScreen(pc, dir.path() / "missing.txt");
  EXPECT_FALSE(check.ok);
  EXPECT_NE(check.message.find("no golden file"), std::string::npos) << check.message;
  EXPECT_TRUE(fs::exists(dir.path() / "missing.seen.svg"));
}

}  // namespace
}  // namespace torvane::testkit
