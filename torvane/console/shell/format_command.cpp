// The interpreter's "format": a new FAT12 file system on the disk in a floppy drive, with
// the dialogue a format command has on the console.
#include <algorithm>
#include <optional>
#include <string>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/fat12_format.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace {

using namespace platform::literals;
using platform::FloppyFormat;

constexpr std::size_t kLabelLength = 11;

// "1.457.664": digits in groups of three, as German texts write them.
std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string capacityText(FloppyFormat f) {
  switch (f) {
    case FloppyFormat::Kb360: return "360 KB";
    case FloppyFormat::Mb1_2: return "1,2 MB";
    case FloppyFormat::Kb720: return "720 KB";
    case FloppyFormat::Mb1_44: break;
  }
  return "1,44 MB";
}

void say(const std::string& line) { printText(line, true); }

// "09" as "9"; a text that is not all digits stays as it is (and matches no format).
std::string withoutLeadingZeros(std::string digits) {
  if (digits.find_first_not_of("0123456789") != std::string::npos) return digits;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return digits;
}

// Waits for the next key and returns it (a character, or NUL and a scan code).
std::string nextKey() {
  for (;;) {
    std::string k = readKey();
    if (!k.empty()) return k;
    idleWait();
  }
}

// A line typed at the cursor, at most `room` characters: printable ones are taken and
// shown, Backspace takes the last one back, Enter ends it.
std::string typedLine(std::size_t room) {
  std::string line;
  for (;;) {
    const std::string k = nextKey();
    if (k.size() != 1) continue;
    const auto c = static_cast<std::uint8_t>(k[0]);
    if (c == 13) break;
    if (c == 8) {
      if (line.empty()) continue;
      line.pop_back();
      locate(cursorRow(), cursorColumn() - 1);
      printText(" ");
      locate(cursorRow(), cursorColumn() - 1);
    } else if (c >= 32 && line.size() < room) {
      line.push_back(static_cast<char>(c));
      printText(std::string(1, static_cast<char>(c)));
    }
  }
  printText("", true);
  return line;
}

bool askYesNo(const std::string& question) {
  printText(question);
  for (;;) {
    const std::string k = nextKey();
    if (k.size() != 1) continue;
    const char c = k[0];
    if (c == 'j' || c == 'J' || c == 'n' || c == 'N') {
      say(std::string(1, c));
      return c == 'j' || c == 'J';
    }
  }
}

struct Request {
  char drive = 0;
  std::optional<FloppyFormat> format;  // none: the drive's full capacity
  bool withSystem = false;
  std::optional<std::string> label;    // given with /V:
};

// The drive and switches, or the text that says what is wrong with them.
std::string readRequest(const std::vector<std::string>& args, Request& r) {
  std::string sectors, tracks;
  for (const auto& raw : args) {
    const std::string a = platform::foldDosCase(raw);
    if (a.size() == 2 && a[1] == ':' && a[0] >= 'A' && a[0] <= 'Z') {
      r.drive = a[0];
    } else if (a == "/S") {
      r.withSystem = true;
    } else if (a == "/4") {
      r.format = FloppyFormat::Kb360;
    } else if (a.rfind("/N:", 0) == 0) {
      sectors = a.substr(3);
    } else if (a.rfind("/T:", 0) == 0) {
      tracks = a.substr(3);
    } else if (a.rfind("/V:", 0) == 0) {
      r.label = raw.substr(3);
    } else {
      return "Ungültiger Parameter - "_cp437 + raw;
    }
  }
  if (r.drive == 0) return "Laufwerksbuchstabe muss angegeben werden";
  if (r.drive != 'A' && r.drive != 'B') return "Ungültige Laufwerksangabe"_cp437;
  if (!sectors.empty() || !tracks.empty()) {
    const std::string n = withoutLeadingZeros(sectors), t = withoutLeadingZeros(tracks);
    if (n == "9" && t == "80") {
      r.format = FloppyFormat::Kb720;
    } else if (n == "9" && t == "40") {
      r.format = FloppyFormat::Kb360;
    } else if (n == "15" && t == "80") {
      r.format = FloppyFormat::Mb1_2;
    } else if (n == "18" && t == "80") {
      r.format = FloppyFormat::Mb1_44;
    } else {
      return "Parameter für Spuren und Sektoren werden nicht unterstützt"_cp437;
    }
  }
  return {};
}

// One disk: asks for it, for its label, formats it and reports. False when the disk could
// not be formatted.
bool formatOne(platform::FloppyDrive& floppy, const Request& r) {
  const std::string drive = std::string(1, r.drive) + ":";
  say("Neue Diskette in Laufwerk " + drive + " einlegen");
  printText("und anschließend die EINGABETASTE drücken..."_cp437);
  while (nextKey() != "\r") {
  }
  say("");
  if (!floppy.ready()) {
    say("Laufwerk " + drive + " ist nicht bereit.");
    say("Formatieren abgebrochen.");
    return false;
  }
  if (floppy.writeProtected()) {
    say("Die Diskette ist schreibgeschützt."_cp437);
    say("Formatieren abgebrochen.");
    return false;
  }
  std::string label;
  if (r.label) {
    label = *r.label;
  } else {
    printText("Datenträgerbezeichnung (11 Zeichen, EINGABETASTE für keine)? "_cp437);
    label = typedLine(kLabelLength);
  }

  const FloppyFormat format = r.format.value_or(floppy.type());
  say("Formatieren " + capacityText(format));
  const int progressRow = cursorRow();
  platform::FormatOptions options;
  options.label = platform::foldDosCase(label);
  options.withSystem = r.withSystem;
  options.progress = [&](int done, int cylinders) {
    locate(progressRow, 1);
    printText(padLeft(std::to_string(done * 100 / cylinders), 3) + " Prozent formatiert");
  };
  const platform::FormatResult result = platform::formatFloppy(floppy, format, options);
  say("");
  if (platform::failed(result.error)) {
    // No room: the image file on the host cannot grow to the whole disk.
    say(result.error == platform::DosError::DiskFull
            ? "Kein Platz für die Abbilddatei der Diskette ("_cp437 + capacityText(format) +
                  ") auf dem Datenträger."_cp437
            : errorText(runErrorFromDos(result.error)));
    say(result.diskUnchanged ? "Die Diskette ist unverändert."_cp437
                             : "Die alte Diskette konnte nicht wiederhergestellt werden.");
    say("Formatieren abgebrochen.");
    return false;
  }
  say("Formatieren beendet.");
  if (r.withSystem) say("System übertragen."_cp437);
  say("");
  say(padLeft(grouped(result.totalBytes), 13) + " Byte Speicherplatz insgesamt");
  if (r.withSystem) say(padLeft(grouped(result.systemBytes), 13) + " Byte vom System belegt");
  say(padLeft(grouped(result.freeBytes), 13) + " Byte auf dem Datenträger verfügbar"_cp437);
  say("");
  say("Datenträgernummer: "_cp437 + serialNumberText(result.serial));
  say("");
  return true;
}

}  // namespace

void formatCommand(ShellCall& call) {
  Request request;
  if (const std::string wrong = readRequest(call.args, request); !wrong.empty()) {
    call.output += wrong + "\r\n";
    return;
  }
  platform::FloppyDrive* floppy = platform::pc().floppies.byLetter(request.drive);
  do {
    (void)formatOne(*floppy, request);
  } while (askYesNo("Eine weitere Diskette formatieren (J/N)? "));
}

}  // namespace torvane::console
