#pragma once
// Formatting a floppy disk: a new, empty FAT12 file system of one of the four floppy
// formats, with a volume label, a serial number and boot code of our own. With the system,
// the disk also gets the emulated PC's two small system files, TVBIOS.SYS and TVDOS.SYS
// (hidden, system, read-only, first in the root directory and on the disk).
//
// The boot code prints a short German message and waits for a key, then asks the firmware
// to start again (interrupt 19h): a system disk says that it carries this PC's system, any
// other disk that it is no system disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/bios/floppy_drives.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {

struct FormatOptions {
  // Up to 11 characters (code page 437), taken in capitals; blanks allowed, not
  // * ? / \ | . , ; : + = < > [ ] " or control characters. Empty: no label.
  std::string label;
  bool withSystem = false;
  std::optional<std::uint32_t> serial;         // none: made from the time of the format
  std::function<std::int64_t()> clock;         // seconds since the epoch; none: the real time
  // After each cylinder has been written: cylinders done, cylinders in all.
  std::function<void(int done, int cylinders)> progress;
};

struct FormatResult {
  DosError error = DosError::None;  // or the DOS error that stopped the format
  std::uint64_t totalBytes = 0;  // the space for files in all
  std::uint64_t systemBytes = 0; // taken by the system files
  std::uint64_t freeBytes = 0;
  std::uint32_t serial = 0;
};

// Writes the file system into the disk, resizing it to the format's capacity (every byte
// before is gone) and making it durable. Errors: no disk 71, write-protected 70, a label
// that cannot be one 64, a disk that cannot be written 57.
FormatResult formatFloppy(SectorDevice& disk, FloppyFormat format, const FormatOptions& options);

// The names and bytes of the system files, in the order they go onto the disk.
struct SystemFile {
  std::string_view name;  // 8.3
  std::string bytes;
};
const std::vector<SystemFile>& systemFiles();

}  // namespace torvane::platform
