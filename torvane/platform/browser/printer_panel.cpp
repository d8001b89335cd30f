#include "torvane/platform/browser/printer_panel.hpp"

#include "torvane/platform/browser/page_link.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/drives.hpp"

namespace torvane::platform {

namespace {

// The print-screen status byte at 0050:0000: 0 when the last print was done.
constexpr std::uint16_t kStatusSegment = 0x0050;
// The page is shown at most this much of the printer file's end, from a line's start.
constexpr std::int64_t kShownBytes = 256 * 1024;

// The printer file's text, as the print-screen service finds the file: in the current
// directory, else on C:. Empty when it cannot be read.
std::string printerText(Machine& m) {
  Location target = drives(m).resolve("PRN.TXT");
  if (!target) target = drives(m).resolve("C:PRN.TXT");
  FileHandle file;
  std::int64_t length = 0;
  if (!target || failed(target.fs->open(target.path, OpenMode{}, file)) ||
      failed(file->length(length))) {
    return {};
  }
  const std::int64_t from = std::max<std::int64_t>(0, length - kShownBytes);
  std::string text(static_cast<std::size_t>(length - from), '\0');
  std::size_t got = 0;
  if (failed(file->readAt(from, text, got))) return {};
  text.resize(got);
  (void)file->close();
  if (from > 0) text.erase(0, text.find('\n') + 1);  // from a line's start on
  return text;
}

}  // namespace

std::unique_ptr<InterruptHook> showPrinterInPage(Machine& m) {
  return std::make_unique<InterruptHook>(m, 0x05, [&m](Registers& r, const auto& previous) {
    previous(r);
    if (m.memory.byte(kStatusSegment, 0) == 0) page::showPrinted(printerText(m));
  });
}

}  // namespace torvane::platform
