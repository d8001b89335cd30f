/*
 * Runs the gallery's floppy screens against image files put into drives A: and B: of a headless
 * machine. A test prepares its images, inserts them through drive(), queues keys, clicks and named
 * snapshots on pc_, and then lets show run the screen on that input. The checks afterwards read
 * the snapshots and, where the screen's word is not enough, the drive or the image file itself.
 * Disks must be in place before show, except where the script inserts them through the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "gallery.hpp"
#include "screen_script.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::gallery {
namespace {

using platform::FloppyFormat;
using platform::Headless;
namespace keys = platform::keys;

// The gallery's floppy screens against images in a directory of the test's own.
class FloppyScreens : public ::testing::Test, protected testing::ScreenScript {
 protected:
  // An empty image file: an unformatted disk.
  std::string emptyImage(const std::string& name) {
    const std::string path = dir_ / name;
    test_support::writeAll(path);
    return path;
  }
  // Formats the image in a drive of its own, apart from the machine's two. The checks are EXPECT
  // because an ASSERT cannot be used in a function that returns a value; after a failure the path
  // is still returned.
  std::string formattedImage(const std::string& name, FloppyFormat format) {
    const std::string path = emptyImage(name);
    platform::FloppyDrive drive(format);
    EXPECT_FALSE(platform::failed(drive.insert(path)));
    platform::FormatOptions options;
    options.label = "GALERIE";
    EXPECT_FALSE(platform::failed(platform::formatFloppy(drive, format, options).error));
    // The image is released here so that a test can put it into one of the machine's drives.
    drive.eject();
    return path;
  }
  // Index 0 is A: and 1 is B:. The reference leads into pc_'s machine, so a disk inserted here is
  // the one the screen finds.
  platform::FloppyDrive& drive(int index) {
    (void)platform::drives();  // the floppies as a program finds them
    return pc_.machine().floppies.drive(index);
  }

  // Outlives pc_, which is destroyed first, so the images stay in place as long as a drive may
  // hold them.
  test_support::TempDir dir_;
  Headless pc_;

  platform::Headless& headless() override { return pc_; }
  std::vector<GalleryScreen> screens() const override { return floppyScreens(); }
};

TEST_F(FloppyScreens, InsertWriteProtectAndEjectWithTheFloppyTypeOfEachDisk) {
  ASSERT_FALSE(platform::failed(drive(0).insert(emptyImage("a.img"))));
  const std::string b = formattedImage("b.img", FloppyFormat::Kb720);
  // B: is still empty at the start; b selects it, e opens the path field, and the path typed there
  // loads the 720 KB disk, whose 1440 sectors are 720 * 1024 / 512.
  pc_.run(snap("start")).type("b").type("e").type(b).key(keys::kEnter).run(snap("inserted"));
  pc_.type("s").run(snap("protected")).type("s").run(snap("writable"));
  pc_.type("e").type("x").key(keys::kEnter).run(snap("missing"));
  // Outside the path field x is the eject command, whereas the x before it was text.
  pc_.type("x").run(snap("ejected")).key(keys::kEscape);
  show("Floppy drives");

  expectShown("start", "unformatted (02h): not asked");
  expectShown("start", "Typ:           1,2 MB-Laufwerk");
  expectShown("start", "no disk: not asked");
  expectShown("inserted", "code 3 (720 KB)");
  expectShown("inserted", "Sektoren:      1440");
  expectShown("inserted", "inserted into B:");
  expectShown("protected", "write protection on");
  // Both drives stand on one row, A: on the left, so this also shows that s changed B: alone.
  expectShown("protected", "Schreibschutz: nein                    Schreibschutz: ja");
  expectShown("writable", "Schreibschutz: nein                    Schreibschutz: nein");
  // The field holds the last path; with an "x" typed into it, it names no file.
  expectShown("missing", "insert: error 53");
  expectShown("missing", "the drive holds what it held");
  expectShown("missing", "code 3 (720 KB)");
  expectShown("ejected", "B: ejected");
  EXPECT_FALSE(drive(1).loaded());
}

TEST_F(FloppyScreens, DiskCheckRefusesADriveItWouldWaitOnForEver) {
  const std::string a = formattedImage("a.img", FloppyFormat::Mb1_44);
  platform::FloppyDrive::InsertOptions protectedDisk;
  protectedDisk.writeProtected = true;
  ASSERT_FALSE(platform::failed(drive(0).insert(a, protectedDisk)));
  // Enter takes the drive already in the field, A:; the second one leaves the message.
  pc_.key(keys::kEnter).run(snap("protected")).key(keys::kEnter);
  // Two Backspaces clear the drive's letter and colon; a lower-case b without a colon is enough to
  // name B:.
  pc_.key(keys::kBackspace).key(keys::kBackspace).type("b").key(keys::kEnter).run(snap("empty"));
  pc_.key(keys::kEnter).key(keys::kEscape);
  show("Disk check");
  expectShown("protected", "would ask \"Schreibschutz entfernen!\" for ever.");
  expectShown("empty", "B: is empty: checkDiskWritable would ask");
}

TEST_F(FloppyScreens, DiskCheckLoopsOnAnUnformattedDiskUntilTheFormatDialogFormatsIt) {
  const std::string a = emptyImage("a.img");
  ASSERT_FALSE(platform::failed(drive(0).insert(a)));
  // n does not end the check, it only brings the question back; j opens the format dialog.
  pc_.key(keys::kEnter).run(snap("asked")).type("n").run(snap("asked again")).type("j");
  pc_.click(14, 15).wait(1);                                  // Starten: format A:
  pc_.key(keys::kEnter).key(keys::kEnter).type("n").wait(1);  // the disk, no label, no more
  // Escape and j leave the format dialog, after which the check finds the disk writable and
  // returns.
  pc_.key(keys::kEscape).type("j").run(snap("returned")).key(keys::kEscape);
  show("Disk check");
  expectShown("asked", "Diskette nicht formatiert. Formatieren?");
  expectShown("asked again", "Diskette nicht formatiert. Formatieren?");
  expectShown("returned", "drive \"A:\": the disk can be written");
  // The image began with no bytes, so its full size, 2 sides * 80 tracks * 18 sectors * 512 bytes,
  // shows that the format reached the file.
  EXPECT_EQ(test_support::readAll(a).size(), 1474560u);
  EXPECT_FALSE(console::fileExists("A:\\TEST")) << "the probe file is gone";
}

TEST_F(FloppyScreens, FormatDialogShowsTheDirOfTheDiskItFormatted) {
  ASSERT_FALSE(platform::failed(drive(1).insert(formattedImage("b.img", FloppyFormat::Kb720))));
  // The first click chooses B:, the second is Starten; without the first, A: would be formatted.
  pc_.click(6, 40).wait(1).click(14, 15).wait(1);
  pc_.key(keys::kEnter).type("Neu").key(keys::kEnter).type("n").wait(1);
  pc_.key(keys::kEscape).type("j").run(snap("dir")).key(keys::kEnter);
  show("Format dialog");
  expectShown("dir", "Format dialog: dir of the new disk");
  expectShown("dir", "dir B:\\");
  // The disk carried the label GALERIE before, so NEU, the typed Neu in capitals, can only come
  // from this format.
  expectShown("dir", "Datenträger in Laufwerk B ist NEU");
  EXPECT_EQ(seen_["dir"].find("dir A:"), std::string::npos) << "A: was not formatted";
}

}  // namespace
}  // namespace torvane::gallery
