/*
 * Tests a floppy disk in two ways, each looping until the disk answers. readFloppyType reads the
 * boot sector through BIOS interrupt 13h into one fixed buffer and picks a format code from two of
 * its bytes. checkDiskWritable creates and removes a probe file instead, and its error handler
 * turns the errors it knows into a message box before the next try. Neither stops asking by
 * itself: an answered box leads to another attempt, and only an unexpected error breaks the cycle.
 */
#include "torvane/toolkit/files/disk_checks.hpp"

#include <cstdio>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/dialogs/message_box.hpp"
#include "torvane/toolkit/files/format_dialog.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

namespace {

using console::RunError;
using platform::FarPtr;

// The sector buffer: 1024 bytes of the program's data, the first 512 receive the sector.
constexpr FarPtr kSectorBuffer{0x8000, 0x0400};
constexpr std::uint8_t kAddressMarkNotFound = 0x02, kDiskChanged = 0x06, kTimeout = 0x80;

// Reads the boot sector into the buffer: the disk service's status, carry for failure.
std::uint8_t readBootSector(platform::Machine& m, char drive, bool& failed) {
  // Cylinder 0, head 0, sector 1: sectors count from 1, the other two from 0. Any letter but 'B'
  // selects drive number 0. The buffer holds the sector only when `failed` comes back false.
  platform::Registers r;
  r.setAh(0x02);
  r.setAl(1);
  r.setCh(0);
  r.setCl(1);
  r.setDh(0);
  r.setDl(drive == 'B' ? 1 : 0);
  r.es = kSectorBuffer.segment;
  r.bx = kSectorBuffer.offset;
  m.interrupt(0x13, r);
  failed = r.carry();
  return r.ah();
}

void tell(std::int16_t row, std::int16_t col, const std::string& text) {
  std::int16_t choice = 0;
  messageBox(row, col, text, "OK", "", "", choice);
}

// Cuts or extends the text to letter and colon: "a" becomes "a:", "B:\DATEN" becomes "B:". The
// letter keeps its case, and an empty text stays empty.
std::string normalized(const std::string& drive) {
  if (drive.size() == 1) return drive + ":";
  if (drive.size() > 2) return drive.substr(0, 2);
  return drive;
}

}  // namespace

void readFloppyType(const std::string& drive, std::int16_t& code) {
  platform::Machine& m = platform::pc();
  for (;;) {
    // Clearing bit 5 makes a lower-case letter upper-case: 'b' (62h) becomes 'B' (42h).
    const char d = drive.empty() ? 'A' : static_cast<char>(drive[0] & ~0x20);
    bool failed = false;
    std::uint8_t status = readBootSector(m, d, failed);
    while (failed && status == kDiskChanged) status = readBootSector(m, d, failed);
    if (failed) {
      if (status == kAddressMarkNotFound || status == kTimeout) {
        mouseHide();
        tell(10, 10,
             status == kTimeout ? "Bitte Diskette einlegen" : "Fremdformat. Kann nicht gelesen werden.");
        mouseShow();
        continue;
      }
      console::setColor(7, 0);
      console::clearScreen();
      char line[48];
      std::snprintf(line, sizeof line, "Mit Fehlercode AH=%Xh beendet.", status);
      console::printText(line, true);
      console::closeAll();
      console::endProgram(1, line);
    }
    // When a read succeeds but still reports a changed disk, its data is dropped and the sector is
    // read again.
    if (status == kDiskChanged) continue;
    const std::uint8_t media = m.memory.byte(kSectorBuffer.segment, kSectorBuffer.offset + 21);
    const std::uint8_t sectors = m.memory.byte(kSectorBuffer.segment, kSectorBuffer.offset + 24);
    if (media == 0xFD) {
      code = floppy_code::k360Kb;
    } else if (media == 0xF9 && sectors == 15) {
      code = floppy_code::k1200Kb;
    } else if (media == 0xF9 && sectors == 9) {
      code = floppy_code::k720Kb;
    } else if (media == 0xF0) {
      code = floppy_code::k1440Kb;
    }
    return;
  }
}

void checkDiskWritable(std::string& drive) {
  drive = normalized(drive);
  for (;;) {
    // The cases that return Leave lead to another try, "Nein" and a finished format dialog
    // included; other errors are passed on.
    console::ErrorScope scope([&] {
      switch (console::errorNumber()) {
        case RunError::DiskNotReady:
          tell(10, 23, "Bitte Diskette einlegen!");
          return console::Resolution::Leave;
        case RunError::PermissionDenied:
          tell(10, 10, "Schreibschutz entfernen!");
          return console::Resolution::Leave;
        case RunError::DeviceIo: {
          std::int16_t choice = 0;
          messageBox(10, 10, "Diskette nicht formatiert. Formatieren?", "Ja", "Nein", "", choice);
          if (choice == 1) formatDialog();
          return console::Resolution::Leave;
        }
        default:
          return console::passOn();
      }
    });
    // A fresh free name each time: the disk in the drive may be another one by now.
    std::string probe;
    // `probe` is non-empty afterwards only when the file was created but its removal failed.
    const bool again = scope.run([&] {
      probe = console::createWorkFile(drive + "\\", "test", "");
      console::removeWorkFile(probe);
      probe.clear();
    });
    if (!again) return;
    // Our own probe, left by a removal that failed: it goes before the next try.
    if (!probe.empty()) console::removeWorkFile(probe);
  }
}

}  // namespace torvane::toolkit
