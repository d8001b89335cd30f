// torvane-floppy-tool's work, headless: floppy images of the test's own in drive A:,
// checked and listed, the screens against tests/examples/floppy_tool/.
#include "floppy_tool.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_files.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/testkit/gtest.hpp"
#include "torvane/toolkit/files/disk_checks.hpp"

namespace torvane::examples {
namespace {

namespace keys = platform::keys;
using platform::Headless;
using platform::MachineOptions;

std::filesystem::path golden(const std::string& name) {
  return std::string(TORVANE_SOURCE_DIR) + "/tests/examples/floppy_tool/" + name;
}

class FloppyTool : public ::testing::Test {
 protected:
  // A 720 KB disk with a label and `files` files of 100 bytes each, written through the DOS
  // of a machine of its own, as any program writes them.
  std::string disk(int files) {
    const std::string path = dir_ / "disk.img";
    test_support::writeAll(path);
    {
      platform::FloppyDrive drive(platform::FloppyFormat::Kb720);
      EXPECT_FALSE(platform::failed(drive.insert(path)));
      platform::FormatOptions options;
      options.label = "BEISPIEL";
      EXPECT_FALSE(platform::failed(
          platform::formatFloppy(drive, platform::FloppyFormat::Kb720, options).error));
    }
    Headless writer({.machine = {.floppyA = MachineOptions::FloppyImage{path}}});
    for (int i = 1; i <= files; ++i) {
      console::openFile("A:\\BRIEF" + std::to_string(i) + ".TXT", console::FileMode::Output, 1);
      console::writeLine(1, std::string(98, 'x'));
      console::closeFile(1);
    }
    return path;
  }

  test_support::TempDir dir_;
};

// The format is read, the disk is checked with a probe that leaves nothing behind, and every
// file is listed with its size; a key ends the work.
TEST_F(FloppyTool, ListsTheFilesOfAWritableDisk) {
  const std::string image = disk(3);
  Headless pc({.machine = {.floppyA = MachineOptions::FloppyImage{image}}});
  pc.run([](Headless& h) { EXPECT_SCREEN(h, golden("listing.txt")); }).type("x");
  const FloppyReport report = checkFloppy("A");
  EXPECT_EQ(report.formatCode, toolkit::floppy_code::k720Kb);
  EXPECT_EQ(report.files, 3);
  EXPECT_TRUE(pc.scriptDone());
  EXPECT_FALSE(console::fileExists("A:\\TEST")) << "the probe is gone";
}

// A write-protected disk is not listed until the protection is off: the check asks, and
// asks again after each OK.
TEST_F(FloppyTool, AWriteProtectedDiskIsListedOnceTheProtectionIsOff) {
  const std::string image = disk(1);
  Headless pc({.machine = {.floppyA = MachineOptions::FloppyImage{image, true}}});
  pc.run([](Headless& h) { EXPECT_SCREEN(h, golden("write-protected.txt")); });
  pc.key(keys::kEnter).run([&image](Headless& h) {
    EXPECT_NE(h.text().find("Schreibschutz entfernen!"), std::string::npos) << "asked again";
    EXPECT_EQ(h.machine().floppies.drive(0).insert(image), platform::DeviceError{})
        << "the same image again, writable";
  });
  pc.key(keys::kEnter).run([](Headless& h) {
    EXPECT_NE(h.text().find("1 Datei."), std::string::npos) << h.text();
  });
  pc.type("x");
  EXPECT_EQ(checkFloppy("A").files, 1);
}

// More files than the frame holds: the first 42 are shown, and the count of all of them.
TEST_F(FloppyTool, AFullFrameSaysHowManyItShows) {
  Headless pc({.machine = {.floppyA = MachineOptions::FloppyImage{disk(50)}}});
  pc.run([](Headless& h) {
    EXPECT_NE(h.text().find("50 Dateien, 42 gezeigt."), std::string::npos) << h.text();
  });
  pc.type("x");
  EXPECT_EQ(checkFloppy("A").files, 50);
}

}  // namespace
}  // namespace torvane::examples
