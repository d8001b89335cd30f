#pragma once
/// \file
/// \ingroup machine
/// A disk as a row of 512-byte sectors, numbered from 0 (LBA), as the file system inside it
/// reads and writes it. The floppy drive (floppy_drives.hpp) is one; tests and the fuzz
/// targets keep a disk in memory.
#include <cstdint>
#include <span>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The statuses of the firmware's disk service (AH after interrupt 13h), which the sector
/// operations report too.
namespace disk_status {
inline constexpr std::uint8_t kOk = 0x00;  ///< done
inline constexpr std::uint8_t kBadCommand = 0x01;  ///< a request the service does not know
inline constexpr std::uint8_t kAddressMarkNotFound = 0x02;  ///< nothing formatted there
inline constexpr std::uint8_t kWriteProtected = 0x03;  ///< the disk is write-protected
inline constexpr std::uint8_t kSectorNotFound = 0x04;       ///< past the end of the disk
inline constexpr std::uint8_t kDiskChanged = 0x06;  ///< the disk was changed since the last access
inline constexpr std::uint8_t kControllerFailure = 0x20;    ///< the image could not be read or written
inline constexpr std::uint8_t kTimeout = 0x80;              ///< no disk in the drive
}  // namespace disk_status

/// The bytes of a sector.
inline constexpr std::uint32_t kSectorBytes = 512;

/// What replacing the whole content of a disk came to (SectorDevice::replaceDisk).
enum class ReplaceStatus : std::uint8_t {
  Done,            ///< the new disk is complete and durable
  NoDisk,          ///< nothing changed
  WriteProtected,  ///< nothing changed
  NoRoom,          ///< the host has no room for the whole disk; nothing changed
  Failed,          ///< a read or write failed; the disk is as it was before
  Lost,            ///< a write failed and so did putting the old disk back: neither disk is there
};

/// A disk as a row of sectors (see above).
class SectorDevice {
 public:
  virtual ~SectorDevice() = default;

  /// True when a disk is there to be read.
  virtual bool ready() = 0;
  /// True when the disk must not be written.
  virtual bool writeProtected() = 0;
  /// The sectors the disk holds; 0 for an unformatted one.
  virtual std::uint32_t sectorCount() = 0;
  /// Changes whenever the disk in the drive, or its content, may have changed behind the
  /// back of whoever reads it through this device: a new disk, a format, an image changed
  /// from outside. What was read before is void once it moves.
  virtual std::uint64_t generation() = 0;

  /// Reads or writes `count` sectors from `lba` on. A disk status; on failure nothing is
  /// known about how much was transferred.
  virtual std::uint8_t readSectors(std::uint32_t lba, std::uint32_t count, std::uint8_t* out) = 0;
  /// Writes `count` sectors from `lba` on, as readSectors reads them.
  virtual std::uint8_t writeSectors(std::uint32_t lba, std::uint32_t count,
                                    const std::uint8_t* in) = 0;
  /// Makes everything written durable. 0 or a disk status.
  virtual std::uint8_t flush() = 0;
  /// Replaces the whole disk with one of `sectors` sectors (what formatting does): `head`
  /// (whole sectors, at most `sectors`) from sector 0 on, zeros after it; no byte of the old
  /// disk is left. The room for the whole disk is made sure of before anything is written,
  /// and the disk goes through no state but the old disk, a disk without a boot sector
  /// (sector 0 is cleared first and written last) and the new disk complete, so that a stop
  /// at any moment leaves one of them. A write that fails puts the old disk back. The new
  /// disk is durable when Done is returned. Moves the generation unless nothing changed.
  virtual ReplaceStatus replaceDisk(std::uint32_t sectors, std::span<const std::uint8_t> head) = 0;
};

/// @}
}  // namespace torvane::platform
