/*
 * Drives the gallery's menu on a headless PC and checks the text its screens show. Each test first
 * queues keys, clicks, waits and callbacks on the PC, then calls runGallery, which consumes them
 * in that order. Callbacks copy the screen into locals while the program waits, and the
 * expectations read those copies after runGallery returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gallery.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/toolkit/screen/print_screen.hpp"

namespace torvane::gallery {
namespace {

using platform::Headless;
namespace keys = platform::keys;

// Walks through every screen of the gallery from its menu, as a user would, and keeps
// what each screen showed while it waited.
TEST(Gallery, EveryScreenShowsItsOperationsAndReturnsToTheMenu) {
  Headless pc;
  std::map<std::string, std::string> seen;
  auto snap = [&](const std::string& name) {
    // The name is captured by value because the callback runs inside runGallery, long after the
    // string passed to snap is gone.
    return [&seen, name](Headless& h) { seen[name] = h.text(); };
  };
  pc.run(snap("menu"));
  pc.type("1").run(snap("boxes")).key(keys::kEscape);
  pc.type("2").key(keys::kUp).run(snap("scroll")).key(keys::kEscape);
  pc.type("3").run(snap("frames")).key(keys::kEnter);
  pc.type("4").type("b").run(snap("banner")).key(keys::kEscape);
  pc.type("5").run(snap("table")).type("x");
  // The row count is taken here, during the script, because the screen is back to 25 rows once the
  // gallery ends.
  pc.type("6").type(" ").type(" ").run(snap("desktop 3")).run([&](Headless& h) {
    seen["desktop 3 lines"] = std::to_string(h.machine().video.rows);
  });
  pc.type(" ").type(" ");  // desktop 4, then back
  // Mouse positions are given as row, then column: the screen reports this click at column 30, row
  // 20.
  pc.type("7").click(20, 30).type("l").move(2, 2).run(snap("mouse")).key(keys::kEscape);
  pc.type("8").key(platform::altCharKey('w'), false, false, true).run(snap("keys"));
  pc.key(keys::kEscape);
  // The wait gives the idle handler time to run before the snapshot that must report it.
  pc.type("9").type("d").type("p").wait(1).run(snap("print")).type("r").key(keys::kEscape);
  pc.run(snap("menu again")).key(keys::kEscape);

  runGallery(allScreens());
  EXPECT_TRUE(pc.scriptDone());

  struct Expect {
    const char* screen;
    const char* fragment;
  };
  const Expect kExpect[] = {
      {"menu", "║  1   Boxes and fill"},
      {"menu", "║  9   Print screen"},
      {"boxes", "┌──────────────────────┐"},
      {"boxes", "drew nothing: a box never uses row 1"},
      {"scroll", "line 05 of the rectangle"},
      {"scroll", "corners came back as 4, 10, 19, 70"},
      {"frames", "style 1, width 20"},
      {"frames", "came back as 19, 3, 21, 36"},
      {"banner", "║ showBanner: a notice in a double frame on rows 11 to 13 ║"},
      {"table", " 200:╚ │"},
      {"desktop 3", "paintDesktop(3): 43 lines, blue"},
      {"desktop 3", "the last one is row 43"},
      {"mouse", "left presses    1, the last at column 30, row 20"},
      {"mouse", "mouseStatus       column 20  row 15"},
      {"keys", "NUL + 11h  ->  \"W\""},
      {"keys", "bit 3  Alt          -1  set"},
      {"print", "redirected: the idle handler ran, nothing was printed"},
      {"menu again", "  Esc Quit"},
  };
  for (const auto& e : kExpect) {
    // A snapshot that was never taken reads as an empty string, so it fails here with its screen's
    // name.
    EXPECT_NE(seen[e.screen].find(e.fragment), std::string::npos)
        << e.screen << " lacks: " << e.fragment << "\n"
        << seen[e.screen];
  }
  EXPECT_EQ(seen["desktop 3 lines"], "43");
  EXPECT_EQ(pc.machine().video.rows, 25);
  EXPECT_FALSE(toolkit::printScreenState().redirected);
}

TEST(Gallery, AClickOnAnEntryShowsItAndQuitEndsTheMenu) {
  Headless pc;
  std::string table;
  // "5  Character table"; the wait lets the click delay pass before the next step.
  pc.click(12, 30).wait(1).run([&](Headless& h) { table = h.text(); }).type("x");
  // Entry 5 is on row 12, so entry 9 falls on row 16 and the quit line on row 17.
  pc.click(17, 30);  // "Esc Quit"
  runGallery(screenToolkitScreens());  // a menu of nine: the rows above
  EXPECT_TRUE(pc.scriptDone());
  EXPECT_NE(table.find("ASCII-Tabelle ab Zeichen #128"), std::string::npos) << table;
}

}  // namespace
}  // namespace torvane::gallery
