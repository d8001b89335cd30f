#pragma once
/// \file
/// \ingroup dos
/// Formatting a floppy disk: a new, empty FAT12 file system of one of the four floppy
/// formats, with a volume label, a serial number and boot code of our own. With the system,
/// the disk also gets the emulated PC's two small system files, TVBIOS.SYS and TVDOS.SYS
/// (hidden, system, read-only, first in the root directory and on the disk).
///
/// The boot code prints a short German message and waits for a key, then asks the firmware
/// to start again (interrupt 19h): a system disk says that it carries this PC's system, any
/// other disk that it is no system disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// What a new disk gets besides its file system.
struct FormatOptions {
  /// Up to 11 characters (code page 437), taken in capitals; blanks allowed, not
  /// * ? / \ | . , ; : + = < > [ ] " or control characters, and neither a blank nor σ
  /// (E5h) first. Empty: no label.
  std::string label;
  /// The system files go onto the disk.
  bool withSystem = false;
  std::optional<std::uint32_t> serial;         ///< none: made from the time of the format
  std::function<std::int64_t()> clock;         ///< seconds since the epoch; none: the real time
  /// Cylinders done and cylinders in all, as the format goes on: none when it starts, all
  /// once the disk is written. (The disk is written in a few large writes, not by tracks.)
  std::function<void(int done, int cylinders)> progress;
};

/// What a format came to.
struct FormatResult {
  DosError error = DosError::None;  ///< or the DOS error that stopped the format
  /// After a failure: true when the disk is as it was before the format, false when
  /// neither the old disk nor the new one is on it (a write failed, and so did putting the
  /// old disk back).
  bool diskUnchanged = true;
  std::uint64_t totalBytes = 0;  ///< the space for files in all
  std::uint64_t systemBytes = 0; ///< taken by the system files
  /// The space left for files.
  std::uint64_t freeBytes = 0;
  /// The new disk's serial number.
  std::uint32_t serial = 0;
};

/// Writes the file system into the disk, resizing it to the format's capacity (every byte
/// before is gone) and making it durable, through SectorDevice::replaceDisk: a format
/// that cannot finish leaves the old disk, and a stop at any moment leaves the old disk,
/// one without a boot sector, or the new one complete. Errors: no disk 71,
/// write-protected 70, a label that cannot be one 64, no room on the host for the whole
/// disk 61, a disk that cannot be written 57.
FormatResult formatFloppy(SectorDevice& disk, FloppyFormat format, const FormatOptions& options);

/// The names and bytes of the system files, in the order they go onto the disk.
struct SystemFile {
  std::string_view name;  ///< 8.3
  /// The file's bytes.
  std::string bytes;
};
/// The two system files.
const std::vector<SystemFile>& systemFiles();

/// @}
}  // namespace torvane::platform
