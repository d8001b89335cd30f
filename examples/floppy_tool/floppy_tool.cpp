// The floppy tool: the disk checks of the toolkit and a listing of the disk, in a frame.
#include "floppy_tool.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "torvane/console/console.hpp"
#include "torvane/toolkit/files/directory_files.hpp"
#include "torvane/toolkit/files/disk_checks.hpp"
#include "torvane/toolkit/screen/frames.hpp"
#include "torvane/toolkit/screen/screen_utilities.hpp"

namespace torvane::examples {
namespace {
using namespace platform::literals;

constexpr int kShownRows = 14, kColumns = 3;  // the frame holds 42 files

// Any other code, including the 0 a fresh FloppyReport starts with, gives "unbekannt".
std::string formatName(std::int16_t code) {
  switch (code) {
    case toolkit::floppy_code::k360Kb:
      return "360 KB";
    case toolkit::floppy_code::k1200Kb:
      return "1,2 MB";
    case toolkit::floppy_code::k720Kb:
      return "720 KB";
    case toolkit::floppy_code::k1440Kb:
      return "1,44 MB";
    default:
      return "unbekannt";
  }
}

void put(int row, int column, const std::string& text) {
  console::locate(row, column);
  console::printText(text);
}

}  // namespace

FloppyReport checkFloppy(const std::string& letter) {
  FloppyReport report;
  toolkit::paintDesktop(1);
  toolkit::readFloppyType(letter, report.formatCode);
  // checkDiskWritable hands the drive back in its argument with the colon, so it gets a copy; the
  // listing then builds its path "A:\" from that.
  std::string drive = letter;
  toolkit::checkDiskWritable(drive);  // returns once a probe file could be written: "A:"
  std::vector<std::string> files;
  toolkit::listDirectoryFiles(drive + "\\", files, report.files, "");

  std::int16_t width = 74, height = kShownRows + 8, style = 2;  // rows 3..23
  toolkit::drawWindowFrame(15, 1, 3, 4, width, height, style);
  console::setColor(14, 1);
  put(4, 7, "Laufwerk " + drive + "  Format: " + formatName(report.formatCode) + "  beschreibbar");
  console::setColor(15, 1);
  // The count is -1 after a stopped listing; clamped to 0, it keeps the loop from running. With 50
  // files, 42 are shown.
  const int shown = std::clamp<int>(report.files, 0, kShownRows * kColumns);
  for (int i = 0; i < shown; ++i) {  // files[1..count]: name, extension and size
    // The list fills column by column: i = 15 goes to row 7, column 31, and takes files[16], since
    // the names start at index 1.
    put(6 + i % kShownRows, 7 + (i / kShownRows) * 24, files[static_cast<std::size_t>(i) + 1]);
  }
  // For example "1 Datei.", or "50 Dateien, 42 gezeigt." when the frame cannot hold them all.
  const std::string summary =
      report.files == toolkit::kFilesStopped
          ? "Liste abgebrochen."
          : std::to_string(report.files) + (report.files == 1 ? " Datei" : " Dateien") +
                (report.files > shown ? ", " + std::to_string(shown) + " gezeigt" : "") + ".";
  // Row 21, one blank row below the last row of the list. The literal is converted to code page
  // 437, where the umlaut is a single byte.
  put(7 + kShownRows, 7, summary + "  Taste drücken..."_cp437);
  console::waitForKey();
  return report;
}

}  // namespace torvane::examples
