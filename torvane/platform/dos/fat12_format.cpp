#include "torvane/platform/dos/fat12_format.hpp"

#include <cstring>
#include <ctime>
#include <vector>

#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/fat12_layout.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

using namespace fat12;
using namespace literals;

namespace {
// The boot code, loaded at 0000:7C00 by the firmware. It prints the NUL-ended message
// that follows it through the video service's teletype output, waits for a key and asks
// the firmware to start again.
// clang-format off
constexpr std::uint8_t kBootCode[] = {
    0xFA,                    // 3E  cli
    0x31, 0xC0,              // 3F  xor  ax, ax
    0x8E, 0xD8,              // 41  mov  ds, ax
    0x8E, 0xD0,              // 43  mov  ss, ax
    0xBC, 0x00, 0x7C,        // 45  mov  sp, 7C00h
    0xFB,                    // 48  sti
    0xBE, 0x60, 0x7C,        // 49  mov  si, 7C60h      ; the message
    0xAC,                    // 4C  print: lodsb
    0x08, 0xC0,              // 4D  or   al, al
    0x74, 0x09,              // 4F  jz   wait (5A)
    0xB4, 0x0E,              // 51  mov  ah, 0Eh        ; teletype output
    0xBB, 0x07, 0x00,        // 53  mov  bx, 0007h      ; page 0, light grey
    0xCD, 0x10,              // 56  int  10h
    0xEB, 0xF2,              // 58  jmp  print (4C)
    0x31, 0xC0,              // 5A  wait: xor ax, ax    ; read a key
    0xCD, 0x16,              // 5C  int  16h
    0xCD, 0x19,              // 5E  int  19h            ; start again
};
// clang-format on
static_assert(kBootCodeAt + sizeof kBootCode == 0x60, "the message follows the code at 60h");

constexpr std::string_view kLineEnd = "\r\n";

const std::string& systemMessage() {
  static const std::string s = "Diese Diskette trägt das System des Torvane-PC."_cp437 +
                               std::string(kLineEnd) +
                               "Sie startet nur in diesem PC. Taste drücken..."_cp437 +
                               std::string(kLineEnd);
  return s;
}
const std::string& plainMessage() {
  static const std::string s = "Keine Systemdiskette."_cp437 + std::string(kLineEnd) +
                               "Diskette wechseln und Taste drücken..."_cp437 +
                               std::string(kLineEnd);
  return s;
}

std::uint32_t serialFromTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  const std::uint32_t high = ((tm.tm_mon + 1) << 8 | tm.tm_mday) + (tm.tm_sec << 8);
  const std::uint32_t low = (tm.tm_hour << 8 | tm.tm_min) + (1900 + tm.tm_year);
  return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
}
}  // namespace

const std::vector<SystemFile>& systemFiles() {
  static const std::string kKeepNotice =
      "Diese Datei gehört zum System der Diskette. Bitte nicht löschen."_cp437 +
      std::string(kLineEnd);
  static const std::vector<SystemFile> files = {
      {"TVBIOS.SYS", "TVBIOS  Torvane-PC, Ein- und Ausgabeteil des Systems."_cp437 +
                         std::string(kLineEnd) + kKeepNotice + "\x1A"},
      {"TVDOS.SYS", "TVDOS   Torvane-PC, Kern des Systems: Dateien, Laufwerke, Befehle."_cp437 +
                        std::string(kLineEnd) + kKeepNotice + "\x1A"},
  };
  return files;
}

FormatResult formatFloppy(SectorDevice& disk, FloppyFormat format, const FormatOptions& options) {
  FormatResult result;
  const FloppyGeometry& g = floppyGeometry(format);
  if (!disk.ready()) return result.error = DosError::NotReady, result;
  const auto label = labelFields(options.label);
  if (!label) return result.error = DosError::InvalidName, result;
  if (disk.writeProtected()) return result.error = DosError::WriteProtected, result;
  const std::int64_t now = options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr));
  result.serial = options.serial.value_or(serialFromTime(now));
  if (options.progress) options.progress(0, g.cylinders);

  // The boot sector and its parameter block.
  BootParameters p;
  p.sectorsPerCluster = g.sectorsPerCluster;
  p.reservedSectors = 1;  // the boot sector
  p.fatCount = 2;
  p.rootEntries = g.rootEntries;
  p.totalSectors = static_cast<std::uint16_t>(g.sectors());
  p.media = g.media;
  p.sectorsPerFat = g.sectorsPerFat;
  p.sectorsPerTrack = g.sectorsPerTrack;
  p.heads = g.heads;
  p.serial = result.serial;
  p.label = options.label.empty() ? kNoLabel : *label;
  std::uint8_t boot[kSectorBytes] = {};
  writeBootSector(p, boot);
  std::memcpy(boot + kBootCodeAt, kBootCode, sizeof kBootCode);
  const std::string& message = options.withSystem ? systemMessage() : plainMessage();
  std::memcpy(boot + 0x60, message.data(), message.size());  // NUL-ended by the zeros after it
  const auto layout = parseBootSector(boot, g.sectors());
  if (!layout) return result.error = DosError::GeneralFailure, result;
  const std::uint32_t cb = layout->clusterBytes();

  std::vector<std::uint8_t> table(std::size_t{g.sectorsPerFat} * kSectorBytes, 0);
  startTable(table.data(), g.media);
  std::vector<Entry> root;

  // The system files: first on the disk, one after the other from cluster 2.
  std::uint32_t cluster = 2;
  std::vector<std::uint8_t> data;  // their clusters, from the first data sector on
  if (options.withSystem) {
    for (const SystemFile& f : systemFiles()) {
      const auto clusters = static_cast<std::uint32_t>((f.bytes.size() + cb - 1) / cb);
      const std::size_t at = data.size();
      data.resize(at + std::size_t{clusters} * cb, 0);
      std::memcpy(data.data() + at, f.bytes.data(), f.bytes.size());
      for (std::uint32_t i = 0; i < clusters; ++i) {
        setTableEntry(table.data(), cluster + i,
                      i + 1 < clusters ? static_cast<std::uint16_t>(cluster + i + 1) : kEndOfChain);
      }
      root.push_back(makeEntry(*nameFields(f.name), attr::kReadOnly | attr::kHidden | attr::kSystem,
                               static_cast<std::uint16_t>(cluster),
                               static_cast<std::uint32_t>(f.bytes.size()), now));
      cluster += clusters;
      result.systemBytes += std::uint64_t{clusters} * cb;
    }
  }
  if (!options.label.empty()) root.push_back(makeEntry(*label, attr::kVolumeLabel, 0, 0, now));

  // Everything up to the end of the system files, in one piece: the boot sector, every
  // copy of the table, the root directory, the system files. The disk puts zeros after it
  // and writes the boot sector last.
  std::vector<std::uint8_t> head(std::size_t{layout->dataStart} * kSectorBytes, 0);
  std::memcpy(head.data(), boot, kSectorBytes);
  for (std::uint32_t copy = 0; copy < layout->fatCount; ++copy) {
    std::memcpy(&head[std::size_t{layout->fatStart + copy * g.sectorsPerFat} * kSectorBytes],
                table.data(), table.size());
  }
  for (std::size_t i = 0; i < root.size(); ++i) {
    std::memcpy(&head[std::size_t{layout->rootStart} * kSectorBytes + i * kEntryBytes],
                root[i].data(), kEntryBytes);
  }
  head.insert(head.end(), data.begin(), data.end());

  switch (disk.replaceDisk(g.sectors(), head)) {
    case ReplaceStatus::Done:
      break;
    case ReplaceStatus::NoDisk:
      return result.error = DosError::NotReady, result;
    case ReplaceStatus::WriteProtected:
      return result.error = DosError::WriteProtected, result;
    case ReplaceStatus::NoRoom:
      return result.error = DosError::DiskFull, result;
    case ReplaceStatus::Failed:
      return result.error = DosError::GeneralFailure, result;
    case ReplaceStatus::Lost:
      result.diskUnchanged = false;
      return result.error = DosError::GeneralFailure, result;
  }
  if (options.progress) options.progress(g.cylinders, g.cylinders);
  result.totalBytes = std::uint64_t{layout->clusterCount} * cb;
  result.freeBytes = result.totalBytes - result.systemBytes;
  return result;
}

}  // namespace torvane::platform
