/*
 * Queues a script of keys and clicks on a headless machine, runs the viewer on it, and compares
 * the screen rows it leaves. Each script ends in two Escapes, because only those make runKeyViewer
 * return.
 */
#include "tools/keys/key_viewer.hpp"

#include <gtest/gtest.h>

#include "tests/support/screen_text.hpp"
#include "tests/support/toolkit_fixture.hpp"

namespace torvane::toolkit {
namespace {

using test_support::expectTextAt;

// Row 5 is the newest line, row 6 the one before it.
TEST(KeyViewer, AKeyAfterAHeldClickShowsItsBiosWord) {
  Headless pc;
  pc.press(10, 20).wait(1).release();
  pc.wait(1).type("a");  // arrives well after the release
  pc.key(keys::kEscape).key(keys::kEscape);
  tools::runKeyViewer();
  EXPECT_TRUE(pc.scriptDone());
  // Both Escapes share row 5 as one counted line, so the key is in row 6 and the click in row 7.
  expectTextAt(pc, 6, 1, "    97  'a'              1E:61");
  expectTextAt(pc, 7, 1, "     -  click");
}

TEST(KeyViewer, ShowsCodeMeaningBiosWordAndFlagsNewestFirst) {
  Headless pc;
  pc.key(keys::fKey(1)).type("x").key(keys::kEscape).key(keys::kEscape);
  tools::runKeyViewer();
  expectTextAt(pc, 5, 1, "   320  Escape           01:1B");
  expectTextAt(pc, 5, 76, " x2");
  expectTextAt(pc, 6, 1, "   120  'x'              2D:78");
  expectTextAt(pc, 7, 1, "   301  F1               3B:00");
}

}  // namespace
}  // namespace torvane::toolkit
