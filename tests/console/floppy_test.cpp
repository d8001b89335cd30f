// Drives A: and B: with real images: the numbered files, the interpreter's dir, tree, cd
// and format, and the find and attribute services work inside the image's FAT12 file
// system, checked against the field's own tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/error_printing.hpp"
#include "tests/support/dos_tools.hpp"
#include "tests/support/temp_files.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/console/shell/shell.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/headless/headless.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {
namespace {

using namespace test_support::dos_tools;
using platform::FloppyFormat;
using platform::Headless;
using test_support::readAll;
using test_support::TempDir;
using test_support::writeAll;
namespace keys = platform::keys;

class Floppy : public ::testing::Test {
 protected:
  Floppy() { writeAll(image); }
  platform::FloppyDrive& driveA() { return pc.machine().floppies.drive(0); }
  void insertFormatted(FloppyFormat format = FloppyFormat::Mb1_44, const char* label = "") {
    ASSERT_EQ(driveA().insert(image), platform::DeviceError{});
    platform::FormatOptions options;
    options.label = label;
    ASSERT_EQ(platform::formatFloppy(driveA(), format, options).error, platform::DosError::None);
  }
  // The errors raised while `body` runs, each answered by resuming.
  std::vector<int> errorsOf(const std::function<void()>& body) {
    std::vector<int> seen;
    ErrorScope scope([&] {
      seen.push_back(number(errorNumber()));
      return Resolution::ResumeNext;
    });
    body();
    return seen;
  }
  TempDir dir;
  std::string image = dir / "disk.img";
  Headless pc;
};

// No disk, an empty image, a write-protected disk: 71, 57 and 70, as DOS programs know them.
TEST_F(Floppy, TheDiskStatesBecomeTheirRunTimeErrors) {
  EXPECT_EQ(errorsOf([] { openFile("A:\\X.TXT", FileMode::Output, 1); }), std::vector<int>{71});
  ASSERT_EQ(driveA().insert(image), platform::DeviceError{});  // empty: unformatted
  EXPECT_EQ(errorsOf([] { openFile("A:\\X.TXT", FileMode::Output, 1); }), std::vector<int>{57});
  insertFormatted();
  writeAll(dir / "ro.img", readAll(image));
  platform::FloppyDrive::InsertOptions protectedDisk;
  protectedDisk.writeProtected = true;
  ASSERT_EQ(driveA().insert(dir / "ro.img", protectedDisk), platform::DeviceError{});
  EXPECT_EQ(errorsOf([] { openFile("A:\\X.TXT", FileMode::Output, 1); }), std::vector<int>{70});
  EXPECT_EQ(errorsOf([] { deleteFiles("A:\\*.*"); }), std::vector<int>{53}) << "nothing to delete";
}

TEST_F(Floppy, NumberedFilesRoundTripWithMtools) {
  REQUIRE_TOOLS();
  insertFormatted(FloppyFormat::Mb1_44, "DATEN");
  changeDrive("A");
  ASSERT_EQ(run("mmd -i " + inQuotes(image) + " ::/SUB").status, 0);
  changeDirectory("A:\\SUB");
  openFile("NOTES.TXT", FileMode::Output, 1);
  writeLine(1, "erste Zeile");
  writeLine(1, "zweite Zeile");
  closeFile(1);
  openFile("A:\\REC.BIN", FileMode::Binary, 2);
  putRecord(2, 5000, "end");
  closeFile(2);
  EXPECT_EQ(run("mtype -i " + inQuotes(image) + " ::/SUB/NOTES.TXT").output,
            "erste Zeile\r\nzweite Zeile\r\n");
  const ToolRun check = fsck(image);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(currentDirectory(), "A:\\SUB");

  // mtools writes to the image from outside: as with a new disk, the drive is at its root.
  writeAll(dir / "host.txt", "from mtools\r\n");
  ASSERT_EQ(run("mcopy -i " + inQuotes(image) + " " + inQuotes(dir / "host.txt") + " ::/HOST.TXT").status, 0);
  openFile("A:\\HOST.TXT", FileMode::Input, 3);
  EXPECT_EQ(readLine(3), "from mtools");
  closeFile(3);
  EXPECT_EQ(currentDirectory(), "A:\\");

  ShellCall listing;
  listing.args = {"A:\\"};
  dirCommand(listing);
  EXPECT_NE(listing.output.find(" Datenträger in Laufwerk A ist DATEN"_cp437), std::string::npos);
  EXPECT_NE(listing.output.find("HOST     TXT        13"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("SUB          <DIR>"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("REC      BIN      5002"), std::string::npos) << listing.output;
  ShellCall tree;
  tree.args = {"A:\\"};
  treeCommand(tree);
  EXPECT_NE(tree.output.find("└───SUB"_cp437), std::string::npos) << tree.output;
}

// A new disk in the drive starts at its root.
TEST_F(Floppy, ADiskChangeTakesTheDriveBackToItsRoot) {
  insertFormatted();
  REQUIRE_TOOLS();
  ASSERT_EQ(run("mmd -i " + inQuotes(image) + " ::/SUB").status, 0);
  changeDirectory("A:\\SUB");
  EXPECT_EQ(platform::drives().currentDirectory('A'), "A:\\SUB");
  writeAll(dir / "other.img", readAll(image));
  ASSERT_EQ(driveA().insert(dir / "other.img"), platform::DeviceError{});
  EXPECT_EQ(platform::drives().currentDirectory('A'), "A:\\");
}

// The format command asks as a format command does, and writes a disk that fsck accepts.
TEST_F(Floppy, FormatAsksFormatsAndReports) {
  ASSERT_EQ(driveA().insert(image), platform::DeviceError{});
  std::string shown;
  pc.key(keys::kEnter)                       // the disk is in
      .type("Meine Disk").key(keys::kEnter)  // the label
      .run([&](Headless& h) { shown = h.text(); })
      .type("n");                            // no other disk
  runShell("format a: /s");
  const std::string after = pc.text();
  for (const char* text : {"Neue Diskette in Laufwerk A: einlegen", "EINGABETASTE", "Datenträgerbezeichnung",
                           "100 Prozent formatiert", "Formatieren beendet.", "System übertragen.",
                           "1.457.664 Byte Speicherplatz insgesamt", "Byte vom System belegt",
                           "Byte auf dem Datenträger verfügbar", "Datenträgernummer:",
                           "Eine weitere Diskette formatieren (J/N)? n"}) {
    EXPECT_NE(after.find(text), std::string::npos) << text << "\n" << after;
  }
  EXPECT_EQ(readAll(image).size(), 1474560u);
  EXPECT_EQ(platform::drives().fileSystem('A')->label(), "MEINE DISK");
  if (haveTools()) {
    const ToolRun check = fsck(image);
    EXPECT_EQ(check.status, 0) << check.output;
  }
  // Switches: /N:09 /T:80 makes 720 KB in any drive; /4 360 KB; only floppy drives.
  pc.key(keys::kEnter).key(keys::kEnter).type("n");
  runShell("format A: /N:09 /T:80");
  EXPECT_EQ(readAll(image).size(), 737280u);
  pc.key(keys::kEnter).key(keys::kEnter).type("n");
  runShell("format a: /4");
  EXPECT_EQ(readAll(image).size(), 368640u);
  clearScreen();
  runShell("format c:");
  EXPECT_EQ(pc.row(1).substr(0, 26), "Ungültige Laufwerksangabe");
}

// A format for which the host has no room says so, and the disk in the drive stays as it
// was, files and all.
TEST_F(Floppy, AFormatWithoutRoomSaysSoAndKeepsTheDisk) {
  insertFormatted(FloppyFormat::Kb720, "ALT");
  openFile("A:\\KEEP.TXT", FileMode::Output, 1);
  writeLine(1, "bleibt");
  closeFile(1);
  const std::string before = readAll(image);
  pc.key(keys::kEnter).key(keys::kEnter).type("n");  // the disk is in; no label; no other
  {
    test_support::FileSizeLimit limit(1 << 20);  // room for 720 KB, not for 1.44 MB
    runShell("format a:");
  }
  const std::string after = pc.text();
  for (const char* text :
       {"Kein Platz für die Abbilddatei der Diskette (1,44 MB) auf dem Datenträger.",
        "Die Diskette ist unverändert.", "Formatieren abgebrochen."}) {
    EXPECT_NE(after.find(text), std::string::npos) << text << "\n" << after;
  }
  EXPECT_EQ(after.find("Formatieren beendet."), std::string::npos);
  EXPECT_TRUE(readAll(image) == before) << "the image changed";
  openFile("A:\\KEEP.TXT", FileMode::Input, 2);
  EXPECT_EQ(readLine(2), "bleibt");
  closeFile(2);
  EXPECT_EQ(platform::drives().fileSystem('A')->label(), "ALT");
}

// Files closed on a floppy leave the image to the drive: the idle wait after them ends
// early to sync it; with nothing to sync, a wait is one wait. A numbered file the program
// wrote is durable when it is closed.
TEST_F(Floppy, AnIdleMomentSyncsWhatClosedFilesWrote) {
  insertFormatted();
  auto waits = pc.idleCalls();
  sleepSeconds(2);
  EXPECT_EQ(pc.idleCalls(), waits + 1) << "nothing to sync: no early wake-up";
  {
    platform::FileHandle f;
    platform::OpenMode mode;
    mode.write = mode.create = true;
    ASSERT_EQ(platform::drives().fileSystem('A')->open("\\WORK.TMP", mode, f),
              platform::DosError::None);
    std::size_t done = 0;
    ASSERT_EQ(f->writeAt(0, "x", done), platform::DosError::None);
    ASSERT_EQ(f->close(), platform::DosError::None);
  }
  EXPECT_TRUE(driveA().unsynced()) << "closing does not sync";
  waits = pc.idleCalls();
  const auto start = pc.machine().now().monotonic_ms;
  sleepSeconds(2);
  EXPECT_FALSE(driveA().unsynced());
  EXPECT_EQ(pc.idleCalls(), waits + 2) << "one wait cut short, then the rest of it";
  EXPECT_EQ(pc.machine().now().monotonic_ms - start, 2000) << "the sleep is as long as asked";
  openFile("A:\\SAVE.DAT", FileMode::Output, 1);
  writeLine(1, "gespeichert");
  closeFile(1);
  EXPECT_FALSE(driveA().unsynced()) << "the program's own file is synced as it is closed";
}

// Ctrl+C while a command waits stops that command, and the program goes on.
TEST_F(Floppy, CtrlCStopsTheCommandOnly) {
  ASSERT_EQ(driveA().insert(image), platform::DeviceError{});
  pc.run([](Headless&) { throw platform::StopSignal(SIGINT); });
  runShell("format a:");
  EXPECT_NE(pc.text().find("^C"), std::string::npos);
  EXPECT_EQ(readAll(image).size(), 0u) << "nothing was written";
  pc.run([](Headless&) { throw platform::StopSignal(SIGTERM); });
  EXPECT_THROW(runShell("format a:"), platform::StopSignal) << "other signals still end it";
}

}  // namespace
}  // namespace torvane::console
