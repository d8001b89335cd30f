// The program's screens, whole, against the golden files in tests/golden/.
#include <gtest/gtest.h>

#include "tests/support/golden.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/maximizer/main_menu.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::maximizer {
namespace {

using platform::Headless;
using test_support::expectScreenMatchesGolden;
namespace keys = platform::keys;

// Each screen as the user sees it while the program waits for the next key.
TEST(GoldenScreen, MainMenuAndDescription) {
  Headless pc;
  pc.run([](Headless& h) { expectScreenMatchesGolden(h, "main_menu"); });
  pc.type("1").key(keys::kEnter);
  pc.run([](Headless& h) { expectScreenMatchesGolden(h, "description"); });
  pc.type("q").type("9").key(keys::kEnter);
  runMainMenu();
  EXPECT_TRUE(pc.scriptDone());
}

TEST(GoldenScreen, PatchPathEntryConfirmationAndErrorLine) {
  test_support::TempWorkDir dir;  // a relative path, so that the screens do not vary
  test_support::writeAll(dir.path() / "quebec-1.sav", std::string(400, '\0'));
  Headless pc;
  pc.type("3").key(keys::kEnter).type("quebec-1.sav");
  pc.run([](Headless& h) { expectScreenMatchesGolden(h, "patch_path"); });
  pc.key(keys::kEnter);
  pc.run([](Headless& h) { expectScreenMatchesGolden(h, "patch_done"); });
  pc.type(" ").type("2").key(keys::kEnter).type("missing.sav").key(keys::kEnter);
  pc.run([](Headless& h) { expectScreenMatchesGolden(h, "patch_error"); });
  pc.wait(2.5).type("9").key(keys::kEnter);
  runMainMenu();
  EXPECT_TRUE(pc.scriptDone());
}

}  // namespace
}  // namespace torvane::maximizer
