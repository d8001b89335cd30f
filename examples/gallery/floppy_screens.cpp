// The gallery's screens for the floppy drives: both drives with their disks (insert an
// image, eject it, write-protect it, the floppy type of the disk), the disk check that
// loops until a disk can be written, and the format dialog with a dir of the new disk.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/files/disk_checks.hpp"
#include "torvane/toolkit/files/format_dialog.hpp"
#include "torvane/toolkit/input/field_editor.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::gallery {

namespace {
using namespace platform::literals;
namespace key = toolkit::key;
using platform::FloppyDrive;
using platform::FloppyFormat;
using std::int16_t;

// The drive for letter 'A' or 'B', with the images the environment names inserted.
FloppyDrive& floppy(char letter) {
  (void)platform::drives();  // attaches the floppies at the first use
  return platform::pc().floppies.drive(letter == 'B' ? 1 : 0);
}

std::string capacityText(FloppyFormat f) {
  switch (f) {
    case FloppyFormat::Kb360:
      return "360 KB";
    case FloppyFormat::Mb1_2:
      return "1,2 MB";
    case FloppyFormat::Kb720:
      return "720 KB";
    case FloppyFormat::Mb1_44:
      break;
  }
  return "1,44 MB";
}

// A host path (UTF-8) in code page 437, its tail when it is wider than `width`.
std::string shownPath(const std::string& hostPath, std::size_t width) {
  const std::string path = platform::utf8ToCp437(hostPath);
  return path.size() <= width ? path : "..." + path.substr(path.size() - (width - 3));
}

std::string errorLine(platform::DosError e) {
  const console::RunError n = console::runErrorFromDos(e);
  return format("error %d: ", console::number(n)) + console::errorText(n);
}

// ---- Floppy drives ----------------------------------------------------------------------

// What readFloppyType says of the disk in `letter`. It is only called when the first
// sector can be read: otherwise it would ask for another disk in a box that no key of
// this screen can answer with one, or end the program on a status it does not know.
std::string floppyTypeLine(char letter) {
  FloppyDrive& d = floppy(letter);
  if (!d.loaded()) return "no disk: not asked";
  std::array<std::uint8_t, platform::kSectorBytes> sector{};
  const std::uint8_t status = d.readSectors(0, 1, sector.data());
  if (status == platform::disk_status::kAddressMarkNotFound) return "unformatted (02h): not asked";
  if (status != platform::disk_status::kOk) return format("sector 0: status %02Xh", status);
  int16_t code = 0;  // kept when the disk has none of the four formats
  toolkit::readFloppyType(std::string(1, letter), code);
  const char* kNames[] = {"no floppy format", "360 KB", "1,2 MB", "720 KB", "1,44 MB"};
  return format("code %d (%s)", code, code >= 1 && code <= 4 ? kNames[code] : kNames[0]);
}

void drawDrive(char letter, bool selected, int column) {
  FloppyDrive& d = floppy(letter);
  const int width = 37;
  const int fg = selected ? 15 : 7, bg = selected ? 1 : 0;
  put(3, column,
      padded(format(" Laufwerk %c:", letter) + (selected ? "  (gewählt)"_cp437 : ""), width), fg,
      bg);
  const auto line = [&](int row, const std::string& name, const std::string& value) {
    put(row, column, padded(" " + padded(name, 15) + value, width), 7, 0);
  };
  line(4, "Typ:", capacityText(d.type()) + "-Laufwerk");
  line(5, "Eingelegt:", d.loaded() ? "ja" : "nein");
  line(6, "Schreibschutz:", d.loaded() ? (d.writeProtected() ? "ja" : "nein") : "-");
  line(7, "Abbild:", d.loaded() ? "" : "-");
  put(8, column, padded(d.loaded() ? "   " + shownPath(d.imagePath(), width - 4) : "", width), 15,
      0);
  line(9, "Sektoren:", d.loaded() ? format("%u", d.sectorCount()) : "-");
  line(10, "readFloppyType:", "");
  put(11, column, padded("   " + floppyTypeLine(letter), width), 15, 0);
}

void drawDrives(char selected) {
  drawDrive('A', selected == 'A', 3);
  drawDrive('B', selected == 'B', 42);
  put(13, 3, "A, B   choose the drive", 7, 0);
  put(14, 3, "E      insert an image file: type its host path, Enter", 7, 0);
  put(15, 3, "X      eject the disk", 7, 0);
  put(16, 3, "S      write protection on/off (the image goes in again)", 7, 0);
  put(17, 3, "Esc    back", 7, 0);
}

void say(const std::string& text) { put(20, 3, padded(text, 76), 14, 0); }

// The path field on row 22: the image for drive `letter`, inserted on Enter.
void insertImage(char letter, std::string& typed) {
  const std::string label = format(" Abbild für %c: "_cp437.c_str(), letter);
  put(22, 2, label, 15, 1);
  int16_t endKey = 0, column = 0, row = 0, buttons = 0;
  toolkit::editField(22, static_cast<int16_t>(2 + label.size()), 62, typed, endKey, " ", 5, 14, 1,
                     column, row, buttons);
  put(22, 1, std::string(80, ' '), 7, 0);
  typed = withoutTrailingBlanks(typed);
  if (endKey == key::kEscape || buttons != 0 || typed.empty()) {
    say("nothing inserted");
    return;
  }
  const platform::DosError e = platform::dosErrorOf(floppy(letter).insert(platform::cp437ToUtf8(typed)));
  say(platform::failed(e) ? "insert: " + errorLine(e) + "; the drive holds what it held"
                          : format("inserted into %c:", letter));
}

void toggleWriteProtection(char letter) {
  FloppyDrive& d = floppy(letter);
  if (!d.loaded()) {
    say(format("%c: holds no disk", letter));
    return;
  }
  const bool protect = !d.writeProtected();
  const std::string path = d.imagePath();  // insert replaces the drive's own copy
  FloppyDrive::InsertOptions options;
  options.writeProtected = protect;
  if (const auto e = d.insert(path, options); platform::failed(e)) {
    say("insert: " + errorLine(platform::dosErrorOf(e)));
  } else if (!protect && d.writeProtected()) {
    say("the image file cannot be written: the disk stays write-protected");
  } else {
    say(protect ? "write protection on" : "write protection off");
  }
}

void showFloppyDrives() {
  beginScreen("Floppy drives: insert, eject and write-protect images; readFloppyType",
              "A/B: drive   E: insert image   X: eject   S: write protection   Esc: back");
  char selected = 'A';
  std::array<std::string, 2> typed = {floppy('A').imagePath(), floppy('B').imagePath()};
  for (auto& t : typed) t = platform::utf8ToCp437(t);
  for (;;) {
    drawDrives(selected);
    const int16_t code = waitEvent();
    if (code == key::kEscape) return;
    const char c = code >= 'a' && code <= 'z'
                       ? static_cast<char>(code - 32)
                       : static_cast<char>(code >= 32 && code < 127 ? code : 0);
    if (c == 'A' || c == 'B') {
      selected = c;
    } else if (c == 'E') {
      insertImage(selected, typed[selected == 'B' ? 1 : 0]);
    } else if (c == 'X') {
      floppy(selected).eject();
      say(format("%c: ejected", selected));
    } else if (c == 'S') {
      toggleWriteProtection(selected);
    }
  }
}

// ---- Disk check -------------------------------------------------------------------------

void drawDiskState() {
  for (const char letter : {'A', 'B'}) {
    FloppyDrive& d = floppy(letter);
    std::string state = "empty";
    if (d.loaded()) {
      state = shownPath(d.imagePath(), 44);
      if (d.sectorCount() == 0) state += ", unformatted";
      if (d.writeProtected()) state += ", write-protected";
    }
    put(letter == 'A' ? 7 : 8, 3, padded(format("%c:  ", letter) + state, 76), 7, 0);
  }
  put(10, 3, "An unformatted disk asks \"Formatieren?\": Ja opens the format dialog, Nein", 7, 0);
  put(11, 3, "asks again; the check returns once the probe file could be written.", 7, 0);
}

// Why checkDiskWritable would never return here, or "": it asks for a disk or for the
// tab to be moved until that happens, and nothing can change the drive while its box waits.
std::string whyNotChecked(char letter) {
  FloppyDrive& d = floppy(letter);
  if (!d.loaded()) {
    return format(
        "%c: is empty: checkDiskWritable would ask|\"Bitte Diskette einlegen!\" "
        "for ever.|Insert an image on the Floppy drives screen.",
        letter);
  }
  if (d.writeProtected()) {
    return format(
        "The disk in %c: is write-protected: the check|would ask \"Schreibschutz "
        "entfernen!\" for ever.|Switch it off on the Floppy drives screen.",
        letter);
  }
  return "";
}

void showDiskCheck() {
  beginScreen("Disk check: checkDiskWritable loops until the disk can be written",
              "Enter: check the drive   Esc: back");
  std::string drive = "A:";
  for (;;) {
    drawDiskState();
    put(4, 3, " Laufwerk: ", 15, 1);
    int16_t endKey = 0, column = 0, row = 0, buttons = 0;
    toolkit::editField(4, 14, 2, drive, endKey, "ABab:", 5, 14, 1, column, row, buttons);
    if (endKey == key::kEscape) return;
    drive = withoutTrailingBlanks(drive);
    if (drive.empty() || buttons != 0) continue;
    const char letter = static_cast<char>(drive[0] & ~0x20);
    if (const std::string why = whyNotChecked(letter); !why.empty()) {
      tell(why);
      continue;
    }
    std::string checked = drive;
    const double start = console::timerSeconds();
    console::RunError failure = console::RunError::None;
    {
      // Errors the check leaves to its caller (a full root directory, ...) end up here
      // rather than ending the gallery.
      console::ErrorScope scope([&] {
        failure = console::errorNumber();
        return console::Resolution::Leave;
      });
      scope.run([&] { toolkit::checkDiskWritable(checked); });
    }
    const double seconds = console::timerSeconds() - start;
    toolkit::mouseShow();  // the format dialog may have taken the pointer away
    beginScreen("Disk check: checkDiskWritable loops until the disk can be written",
                "Enter: check the drive   Esc: back");
    if (console::failed(failure)) {
      put(13, 3,
          padded(format("checkDiskWritable passed on error %d: ", console::number(failure)) +
                     console::errorText(failure),
                 76),
          12, 0);
    } else {
      put(13, 3,
          padded(format("checkDiskWritable returned after %.1f s, drive \"", seconds) + checked +
                     "\": the disk can be written",
                 76),
          10, 0);
    }
  }
}

// ---- Format dialog ----------------------------------------------------------------------

// The lines of `dir <letter>:\`, as the interpreter writes them.
std::vector<std::string> dirLines(char letter) {
  console::ShellCall call;
  call.args = {std::string(1, letter) + ":\\"};
  console::dirCommand(call);
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < call.output.size()) {
    std::size_t end = call.output.find("\r\n", from);
    if (end == std::string::npos) end = call.output.size();
    lines.push_back(call.output.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

void showFormatDialog() {
  const std::uint64_t before[] = {floppy('A').generation(), floppy('B').generation()};
  toolkit::formatDialog();
  toolkit::mouseShow();  // "Ende" leaves it hidden
  // The drives whose disk the dialog formatted (or that changed meanwhile); A: when none.
  std::vector<char> shown;
  for (const char letter : {'A', 'B'}) {
    if (floppy(letter).generation() != before[letter - 'A']) shown.push_back(letter);
  }
  const bool formatted = !shown.empty();
  if (!formatted) shown.push_back('A');
  beginScreen(formatted ? "Format dialog: dir of the new disk"
                        : "Format dialog: nothing formatted, dir of A:",
              "Enter or Esc: back");
  // Rows 3..24, one block per drive: the command, then its lines.
  struct Line {
    std::string text;
    int foreground;
  };
  std::vector<Line> lines;
  for (const char letter : shown) {
    if (!lines.empty()) lines.push_back({"", 7});
    lines.push_back({format("dir %c:\\", letter), 15});
    for (auto& line : dirLines(letter)) lines.push_back({std::move(line), 7});
  }
  constexpr std::size_t kRoom = 22;
  if (lines.size() > kRoom) {
    lines.resize(kRoom);
    lines.back() = {"...", 7};
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    put(3 + static_cast<int>(i), 3, padded(lines[i].text, 76), lines[i].foreground, 0);
  }
  waitToLeave();
}

}  // namespace

std::vector<GalleryScreen> floppyScreens() {
  return {
      {"Floppy drives", showFloppyDrives},
      {"Disk check", showDiskCheck},
      {"Format dialog", showFormatDialog},
  };
}

}  // namespace torvane::gallery
