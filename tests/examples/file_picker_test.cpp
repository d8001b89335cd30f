// torvane-file-picker's work, headless: a folder of the test's own mounted as D:, files
// picked from it, the screens against tests/examples/file_picker/.
#include "file_picker.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/temp_files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/testkit/gtest.hpp"

namespace torvane::examples {
namespace {

namespace keys = platform::keys;
using platform::Headless;

std::filesystem::path golden(const std::string& name) {
  return std::string(TORVANE_SOURCE_DIR) + "/tests/examples/file_picker/" + name;
}

class FilePicker : public ::testing::Test {
 protected:
  FilePicker() {
    test_support::writeAll(dir_ / "BRIEF.TXT", "Liebe Oma,\r\nwie geht es dir?\r\n");
    test_support::writeAll(dir_ / "NOTIZ.TXT", "a|b");
    test_support::writeAll(dir_ / "ZAHLEN.DAT", std::string(2000, '7'));
  }

  test_support::TempDir dir_;
  Headless pc_{{.machine = {.folderDrives = {{'D', dir_.str()}}}}};
};

// Each file picked shows its name, size and first line (cut to 40 bytes, a "|" shown as
// "!"); Abbruch ends the work with the names picked.
TEST_F(FilePicker, EachFilePickedIsShownUntilTheListIsCancelled) {
  // The list shows the three files on rows 5, 6 and 7; a click picks (the list takes it
  // after its click delay), Enter confirms.
  pc_.run([](Headless& h) { EXPECT_SCREEN(h, golden("list.txt")); });
  pc_.click(5, 35).wait(1).key(keys::kEnter);
  pc_.run([](Headless& h) { EXPECT_SCREEN(h, golden("brief.txt")); });
  pc_.key(keys::kEnter).click(7, 35).wait(1).key(keys::kEnter);
  pc_.run([](Headless& h) {
    EXPECT_NE(h.text().find("ZAHLEN.DAT: 2000 Byte"), std::string::npos) << h.text();
    EXPECT_NE(h.text().find(std::string(40, '7') + " "), std::string::npos) << h.text();
    EXPECT_EQ(h.text().find(std::string(41, '7')), std::string::npos) << h.text();
  });
  pc_.key(keys::kEnter).click(6, 35).wait(1).key(keys::kEnter);
  pc_.run([](Headless& h) { EXPECT_NE(h.text().find("a!b"), std::string::npos) << h.text(); });
  pc_.key(keys::kEnter).type("a");
  EXPECT_EQ(pickFiles("D:\\"), (std::vector<std::string>{"BRIEF.TXT", "ZAHLEN.DAT", "NOTIZ.TXT"}));
  EXPECT_TRUE(pc_.scriptDone());
}

// A file gone between the listing and the look at it shows the error's text, and the list
// comes back without it.
TEST_F(FilePicker, AFileGoneMeanwhileShowsItsErrorText) {
  pc_.click(5, 35).wait(1).run([this](Headless&) { std::filesystem::remove(dir_ / "BRIEF.TXT"); });
  pc_.key(keys::kEnter).run([](Headless& h) {
    EXPECT_NE(h.text().find("Datei nicht gefunden"), std::string::npos) << h.text();
  });
  pc_.key(keys::kEnter).run([](Headless& h) {
    EXPECT_EQ(h.text().find("BRIEF"), std::string::npos) << h.text();
  });
  pc_.type("a");
  EXPECT_EQ(pickFiles("D:\\"), std::vector<std::string>{"BRIEF.TXT"});
}

}  // namespace
}  // namespace torvane::examples
