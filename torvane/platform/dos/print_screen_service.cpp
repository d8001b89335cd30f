#include <string>

#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {
// Where a printout goes: a file that grows with every print, in the current directory of
// the current drive, or of C: when the current drive is a floppy.
constexpr const char* kPrinterFile = "PRN.TXT";
constexpr const char* kPrinterFileOnHost = "C:PRN.TXT";

// The print-screen status byte at 0050:0000: 0 done, 1 printing, FFh failed.
constexpr std::uint16_t kStatusSegment = 0x0050;
constexpr std::uint8_t kDone = 0x00, kPrinting = 0x01, kFailed = 0xFF;

// The visible screen as UTF-8, one line per row with its trailing blanks cut.
std::string screenText(const Machine& m) {
  std::string out;
  const auto cells = m.visibleCells();
  for (std::size_t rowStart = 0; rowStart < cells.size(); rowStart += Video::kRowBytes) {
    std::string line;
    std::size_t kept = 0;
    for (std::size_t at = rowStart; at < rowStart + Video::kRowBytes; at += 2) {
      appendUtf8(line, cp437ToUnicode(cells[at]));
      if (line.back() != ' ') kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

bool append(Machine& m, const std::string& text) {
  Location target = drives(m).resolve(kPrinterFile);
  if (!target) target = drives(m).resolve(kPrinterFileOnHost);
  if (!target) return false;
  FileHandle file;
  OpenMode mode;
  mode.write = true;
  mode.create = true;
  mode.append = true;
  if (failed(target.fs->open(target.path, mode, file))) return false;
  std::size_t done = 0;
  const bool written = !failed(file->writeAt(0, text, done));
  return !failed(file->close()) && written;
}
}  // namespace

// Print screen, interrupt 05h: appends the screen's text to the printer file.
void printScreenService(Machine& m, Registers&) {
  m.memory.setByte(kStatusSegment, 0, kPrinting);
  m.memory.setByte(kStatusSegment, 0, append(m, screenText(m)) ? kDone : kFailed);
}

}  // namespace torvane::platform
