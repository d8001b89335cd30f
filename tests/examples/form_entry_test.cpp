// torvane-form-entry's work, headless: the example's own EINFELD.DAT in a folder of the
// test's own, addresses typed into it, the screens against tests/examples/form_entry/.
#include "form_entry.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_files.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/testkit/gtest.hpp"

namespace torvane::examples {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using namespace platform::literals;
using platform::Headless;

std::filesystem::path golden(const std::string& name) {
  return std::string(TORVANE_SOURCE_DIR) + "/tests/examples/form_entry/" + name;
}

class FormEntry : public ::testing::Test {
 protected:
  FormEntry() {
    fs::copy_file(TORVANE_ADDRESS_FORM, dir_.path() / "EINFELD.DAT");
    console::changeDirectory(dir_.str());  // as the program does with its folder
  }
  // One address: each field's text, ended by Enter; the last Enter asks to save.
  void typeAddress(const std::vector<std::string>& fields) {
    for (const auto& text : fields) pc_.type(text).key(keys::kEnter);
  }
  std::string saved() const { return test_support::readAll(dir_.path() / kAddressFile); }

  test_support::TempDir dir_;
  Headless pc_;
};

const std::vector<std::string> kErika = {"Muster", "Erika",       "Hauptstraße 1"_cp437,
                                         "12345",  "Musterstadt", "0123 456789"};
const std::vector<std::string> kMax = {"Beispiel", "Max", "Nebenweg 2", "54321", "Irgendwo", ""};

// "Ja" appends the address as one line and empties the form; "Nein" empties it and saves
// nothing; "Ende" returns without saving the address on the form.
TEST_F(FormEntry, JaSavesTheAddressNeinDropsItEndeLeaves) {
  typeAddress(kErika);
  pc_.run([](Headless& h) { EXPECT_SCREEN(h, golden("question.txt")); });
  pc_.type("j");
  typeAddress(kMax);
  pc_.type("n");
  pc_.run([](Headless& h) {
    EXPECT_EQ(h.row(4).find("Muster"), std::string::npos) << "the form is empty again";
  });
  typeAddress(kMax);
  pc_.type("j");
  typeAddress(kErika);
  pc_.type("e");
  EXPECT_EQ(enterAddresses(), 2);
  EXPECT_EQ(saved(), "Muster;Erika;Hauptstraße 1;12345;Musterstadt;0123 456789"_cp437 +
                         "\r\nBeispiel;Max;Nebenweg 2;54321;Irgendwo;\r\n");
  EXPECT_TRUE(pc_.scriptDone());
}

// Escape in any field ends the work at once; Shift+Tab and Up go back a field, from the
// first one to the last.
TEST_F(FormEntry, EscapeEndsAndShiftTabGoesBack) {
  pc_.type("Muster").key(keys::kEnter).key(keys::kShiftTab);  // back on Name, still "Muster"
  pc_.key(keys::kUp).type("0800").key(keys::kEnter);          // Telefon, then the question
  pc_.type("j").key(keys::kEscape);
  EXPECT_EQ(enterAddresses(), 1);
  EXPECT_EQ(saved(), "Muster;;;;;0800\r\n");
}

// A file that cannot be written shows its error text; the address stays on the form and is
// saved once the file can be written.
TEST_F(FormEntry, AFileThatCannotBeWrittenKeepsTheAddress) {
  fs::create_directory(dir_.path() / kAddressFile);  // a directory where the file goes
  typeAddress(kErika);
  pc_.type("j").run([](Headless& h) { EXPECT_SCREEN(h, golden("error.txt")); });
  pc_.key(keys::kEnter);  // OK; the cursor is back in the last field
  pc_.run([this](Headless&) { fs::remove(dir_.path() / kAddressFile); });
  pc_.key(keys::kEnter).type("j").key(keys::kEscape);
  EXPECT_EQ(enterAddresses(), 1);
  EXPECT_EQ(saved(), "Muster;Erika;Hauptstraße 1;12345;Musterstadt;0123 456789"_cp437 + "\r\n");
}

}  // namespace
}  // namespace torvane::examples
