#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "screen_script.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::gallery {
namespace {

using platform::Headless;
namespace keys = platform::keys;

// Row `row1` (1-based) of a screen's text.
std::string rowOf(const std::string& text, int row1) {
  std::istringstream in(text);
  std::string line;
  for (int r = 1; r <= row1 && std::getline(in, line); ++r) {
  }
  return line;
}

// The gallery's file screens on a folder of the test's own, mounted as D:.
class FileScreens : public ::testing::Test, protected testing::ScreenScript {
 protected:
  FileScreens() {
    test_support::writeAll(dir_ / "A.TXT", "0123456789");
    test_support::writeAll(dir_ / "LIESMICH.TXT", std::string(1234, 'x'));
    EXPECT_EQ(platform::drives(pc_.machine()).mountHostFolder('D', dir_.str()),
              platform::DosError::None);
  }

  test_support::TempDir dir_;
  Headless pc_;

  platform::Headless& headless() override { return pc_; }
  std::vector<GalleryScreen> screens() const override { return fileScreens(); }
};

TEST_F(FileScreens, TheScansHeadingsStandOverTheirColumns) {
  pc_.type("D:\\*.*").key(keys::kEnter).run(snap("table"));
  pc_.key(keys::kEscape);
  show("Directory scan");
  const std::string heading = rowOf(seen_["table"], 6);
  std::string entry;
  for (int r = 7; r <= 8; ++r) {
    if (rowOf(seen_["table"], r).find("LIESMICH.TXT") != std::string::npos) {
      entry = rowOf(seen_["table"], r);
    }
  }
  ASSERT_FALSE(entry.empty()) << seen_["table"];
  EXPECT_NE(heading.find("2 Einträge"), std::string::npos) << heading;
  // Byte offsets in the UTF-8 text: the heading's "Größe" holds two 2-byte characters,
  // which come after the columns compared here but for the size and the flags.
  EXPECT_EQ(heading.find("Name"), entry.find("LIESMICH.TXT")) << heading << "\n" << entry;
  EXPECT_EQ(heading.find("Nr") + 1, entry.find('2')) << "the number under Nr";
  EXPECT_EQ(heading.find("Größe"), entry.find("1234")) << heading << "\n" << entry;
  const std::string flags = "1  0  0  0";  // archive set, read-only, hidden, system not
  EXPECT_EQ(heading.find("A  R  H  S") - 2, entry.find(flags)) << heading << "\n" << entry;
}

TEST_F(FileScreens, NumberConversionRefusesWhatIsNotA32BitNumber) {
  struct Case {
    const char* typed;
    const char* shown;  // what row 7 holds afterwards
  };
  const Case kCases[] = {
      {"1193046", "hexadezimal: 0012-3456"},
      {"-1", "hexadezimal: FFFF-FFFF"},
      {"2147483647", "hexadezimal: 7FFF-FFFF"},
      {"-2147483648", "hexadezimal: 8000-0000"},
      {"2147483648", "Außerhalb von 32 Bit (-2147483648 bis 2147483647): nicht umgewandelt."},
      {"99999999999", "Außerhalb von 32 Bit"},
      {"-99999999999", "Außerhalb von 32 Bit"},
      {"12-3", "Keine ganze Zahl: nur Ziffern, ein Minus davor."},
      {"--1", "Keine ganze Zahl"},
      {"-", "Keine ganze Zahl"},
  };
  for (const auto& c : kCases) {
    // After a conversion that shows values, so that a refusal must clear them. The first
    // key typed into the field replaces what it holds.
    pc_.type("5").key(keys::kEnter);
    pc_.type(c.typed).key(keys::kEnter).run(snap(c.typed));
  }
  pc_.key(keys::kEscape);
  show("Number conversion");
  for (const auto& c : kCases) {
    const std::string row7 = rowOf(seen_[c.typed], 7);
    EXPECT_NE(row7.find(c.shown), std::string::npos) << c.typed << ": " << row7;
    if (std::string(c.shown).rfind("hexadezimal", 0) != 0) {
      EXPECT_EQ(seen_[c.typed].find("oktal:"), std::string::npos)
          << c.typed << ": no values left on the screen\n"
          << seen_[c.typed];
    }
  }
}

}  // namespace
}  // namespace torvane::gallery
