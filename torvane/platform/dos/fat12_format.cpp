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

// ---- The steps of a format ---------------------------------------------------------

namespace {

// The file system that a format puts on the disk, made in memory before anything is written.
struct NewFileSystem {
  std::uint8_t boot[kSectorBytes] = {};
  Layout layout;                    // as the boot sector describes it
  std::vector<std::uint8_t> table;  // one copy of the allocation table
  std::vector<Entry> root;          // the first entries of the root directory, in order
  std::vector<std::uint8_t> data;   // the clusters from 2 on that hold something
  std::uint64_t systemBytes = 0;    // the clusters of the system files
};

// Whether the disk can be formatted at all, in this order: a disk in the drive (71), a
// label `text` that can be one (64; its fields into `label`), no write protection (70).
DosError checkDisk(SectorDevice& disk, std::string_view text, NameFields& label) {
  if (!disk.ready()) return DosError::NotReady;
  const auto fields = labelFields(text);
  if (!fields) return DosError::InvalidName;
  label = *fields;
  if (disk.writeProtected()) return DosError::WriteProtected;
  return DosError::None;
}

// The boot sector of the format `g` with `serial` and the label `label` (kNoLabel for
// none), our boot code and the message of a system disk or of a plain one; and the layout
// it describes. False when the boot sector describes no file system we could read (a
// geometry that is wrong).
bool makeBootSector(const FloppyGeometry& g, std::uint32_t serial, const NameFields& label,
                    bool withSystem, NewFileSystem& out) {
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
  p.serial = serial;
  p.label = label;
  writeBootSector(p, out.boot);
  std::memcpy(out.boot + kBootCodeAt, kBootCode, sizeof kBootCode);
  const std::string& message = withSystem ? systemMessage() : plainMessage();
  // NUL-ended by the zeros after it
  std::memcpy(out.boot + kBootCodeAt + sizeof kBootCode, message.data(), message.size());
  const auto layout = parseBootSector(out.boot, g.sectors());
  if (!layout) return false;
  out.layout = *layout;
  return true;
}

// An empty allocation table for the layout: its two reserved entries, every cluster free.
void makeTable(NewFileSystem& fs) {
  fs.table.assign(std::size_t{fs.layout.sectorsPerFat} * kSectorBytes, 0);
  startTable(fs.table.data(), fs.layout.media);
}

// The system files, first on the disk and first in the root directory: one after the
// other from cluster 2, each chain in the table, its clusters (zero-padded) in the data,
// its entry hidden, system and read-only, made at `now`.
void placeSystemFiles(std::int64_t now, NewFileSystem& fs) {
  const std::uint32_t cb = fs.layout.clusterBytes();
  std::uint32_t cluster = 2;
  for (const SystemFile& f : systemFiles()) {
    const auto clusters = static_cast<std::uint32_t>((f.bytes.size() + cb - 1) / cb);
    const std::size_t at = fs.data.size();
    fs.data.resize(at + std::size_t{clusters} * cb, 0);
    std::memcpy(fs.data.data() + at, f.bytes.data(), f.bytes.size());
    for (std::uint32_t i = 0; i < clusters; ++i) {
      setTableEntry(fs.table.data(), cluster + i,
                    i + 1 < clusters ? static_cast<std::uint16_t>(cluster + i + 1) : kEndOfChain);
    }
    fs.root.push_back(makeEntry(
        *nameFields(f.name), attr::kReadOnly | attr::kHidden | attr::kSystem,
        static_cast<std::uint16_t>(cluster), static_cast<std::uint32_t>(f.bytes.size()), now));
    cluster += clusters;
    fs.systemBytes += std::uint64_t{clusters} * cb;
  }
}

// Everything from the boot sector to the end of the system files, in one piece: the boot
// sector, every copy of the table, the root directory (its entries, then zeros), the
// system files' clusters. What follows on the disk is zeros.
std::vector<std::uint8_t> diskHead(const NewFileSystem& fs) {
  const Layout& l = fs.layout;
  std::vector<std::uint8_t> head(std::size_t{l.dataStart} * kSectorBytes, 0);
  std::memcpy(head.data(), fs.boot, kSectorBytes);
  for (std::uint32_t copy = 0; copy < l.fatCount; ++copy) {
    std::memcpy(&head[std::size_t{l.fatStart + copy * l.sectorsPerFat} * kSectorBytes],
                fs.table.data(), fs.table.size());
  }
  for (std::size_t i = 0; i < fs.root.size(); ++i) {
    std::memcpy(&head[std::size_t{l.rootStart} * kSectorBytes + i * kEntryBytes], fs.root[i].data(),
                kEntryBytes);
  }
  head.insert(head.end(), fs.data.begin(), fs.data.end());
  return head;
}

// Puts the new disk of `sectors` sectors, starting with `head`, in place of the old one
// through SectorDevice::replaceDisk, which makes it durable and writes the boot sector
// last. 0, or the error with `diskUnchanged` false when neither disk is whole on it.
DosError writeDisk(SectorDevice& disk, std::uint32_t sectors, const std::vector<std::uint8_t>& head,
                   bool& diskUnchanged) {
  switch (disk.replaceDisk(sectors, head)) {
    case ReplaceStatus::Done:
      return DosError::None;
    case ReplaceStatus::NoDisk:
      return DosError::NotReady;
    case ReplaceStatus::WriteProtected:
      return DosError::WriteProtected;
    case ReplaceStatus::NoRoom:
      return DosError::DiskFull;
    case ReplaceStatus::Failed:
      return DosError::GeneralFailure;
    case ReplaceStatus::Lost:
      diskUnchanged = false;
      return DosError::GeneralFailure;
  }
  return DosError::GeneralFailure;
}
}  // namespace

FormatResult formatFloppy(SectorDevice& disk, FloppyFormat format, const FormatOptions& options) {
  FormatResult result;
  const FloppyGeometry& g = floppyGeometry(format);
  NameFields label;
  if (const DosError e = checkDisk(disk, options.label, label); failed(e)) {
    return result.error = e, result;
  }
  const std::int64_t now =
      options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr));
  result.serial = options.serial.value_or(serialFromTime(now));
  if (options.progress) options.progress(0, g.cylinders);

  NewFileSystem fs;
  if (!makeBootSector(g, result.serial, options.label.empty() ? kNoLabel : label,
                      options.withSystem, fs)) {
    return result.error = DosError::GeneralFailure, result;
  }
  makeTable(fs);
  if (options.withSystem) placeSystemFiles(now, fs);
  // The label's entry follows the system files' in the root directory.
  if (!options.label.empty()) fs.root.push_back(makeEntry(label, attr::kVolumeLabel, 0, 0, now));
  result.systemBytes = fs.systemBytes;
  result.error = writeDisk(disk, g.sectors(), diskHead(fs), result.diskUnchanged);
  if (failed(result.error)) return result;

  if (options.progress) options.progress(g.cylinders, g.cylinders);
  result.totalBytes = std::uint64_t{fs.layout.clusterCount} * fs.layout.clusterBytes();
  result.freeBytes = result.totalBytes - result.systemBytes;
  return result;
}

}  // namespace torvane::platform
