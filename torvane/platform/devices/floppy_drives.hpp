#pragma once
/// \file
/// \ingroup machine
/// The floppy drives A: and B: of the machine. Each is empty or holds a disk: an image file
/// on the host, sector 0 first. A read-only image file, or one inserted write-protected, is
/// a write-protected disk; an empty image file is an unformatted disk. Inserting a disk (or
/// taking it out) raises the drive's change line, which the disk service reports once.
///
/// Writes go into the image file as they come, in the order they come (a process killed at
/// any moment leaves every write before it in the file), but they are made durable only
/// when asked (flush), when the disk comes out or the drive goes, after a format, and once
/// the machine has been idle for a moment after the last write (FloppyDrives::syncIdle).
#include <cstdint>
#include <optional>
#include <string>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/devices/device_error.hpp"

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The four floppy formats, numbered as their floppy format codes.
enum class FloppyFormat : std::uint8_t { Kb360 = 1, Mb1_2 = 2, Kb720 = 3, Mb1_44 = 4 };

/// How a format lays out the disk and the FAT12 file system on it.
struct FloppyGeometry {
  /// The format itself.
  FloppyFormat format;
  /// Cylinders (tracks per side).
  std::uint16_t cylinders;
  /// Heads (sides).
  std::uint8_t heads;
  /// Sectors per track.
  std::uint8_t sectorsPerTrack;
  std::uint8_t media;  ///< the media byte of the boot sector and the FAT
  /// Sectors per cluster of the file system.
  std::uint8_t sectorsPerCluster;
  /// Entries of the root directory.
  std::uint16_t rootEntries;
  /// Sectors of each allocation table.
  std::uint8_t sectorsPerFat;

  /// The disk's sectors.
  std::uint32_t sectors() const { return std::uint32_t{cylinders} * heads * sectorsPerTrack; }
  /// The disk's bytes.
  std::uint64_t bytes() const { return std::uint64_t{sectors()} * kSectorBytes; }
};

/// The geometry of `format`.
const FloppyGeometry& floppyGeometry(FloppyFormat format);
/// The format a boot sector (512 bytes) says its disk has: media byte at offset 21 and the
/// low byte of the sectors per track at offset 24. FDh 360 KB, F9h with 15 sectors 1.2 MB,
/// F9h with 9 720 KB, F0h 1.44 MB; nothing else has a format.
std::optional<FloppyFormat> floppyFormatOfBootSector(const std::uint8_t* sector);
/// The format whose disks hold exactly `bytes`.
std::optional<FloppyFormat> floppyFormatOfSize(std::uint64_t bytes);

/// One floppy drive: empty, or holding an image file as its disk (see above).
///
/// As a SectorDevice: statuses no disk 80h, unformatted 02h, past the image's end 04h,
/// writing a write-protected disk 03h, a host failure 20h. flush() syncs the image only
/// when it holds unsynced writes. replaceDisk() allocates the image's blocks first and
/// keeps the old image in memory meanwhile (image_file_internal.hpp).
class FloppyDrive final : public SectorDevice {
 public:
  /// An empty drive of type `type`.
  explicit FloppyDrive(FloppyFormat type) : type_(type), media_(floppyGeometry(type)) {}
  ~FloppyDrive() override;
  FloppyDrive(const FloppyDrive&) = delete;
  FloppyDrive& operator=(const FloppyDrive&) = delete;

  /// How a disk goes in.
  struct InsertOptions {
    /// The disk is write-protected, whatever the image file allows.
    bool writeProtected = false;
    std::optional<FloppyFormat> driveType;  ///< the drive's type from now on
  };
  /// Puts the image file at `imagePath` (a host path) into the drive, in place of what it
  /// held. Only a regular file is taken; opening never blocks and the descriptor is not
  /// inherited. A file that cannot be opened for writing is taken write-protected. Returns
  /// no error, or what stopped it (a name that is no regular file, the host's errno), and
  /// then the drive holds what it held.
  DeviceError insert(const std::string& imagePath, InsertOptions options);
  /// As insert(imagePath, options) with the default options: not write-protected, the
  /// drive's type unchanged.
  DeviceError insert(const std::string& imagePath) { return insert(imagePath, {}); }
  /// Takes the disk out (after making what was written durable); an empty drive stays so.
  void eject();
  /// True while writes to the image are not known to be durable.
  bool unsynced() const { return unsynced_; }
  /// Sector writes to the drive so far, to tell whether more came since a look.
  std::uint64_t writeCount() const { return writes_; }

  /// True while the drive holds a disk.
  bool loaded() const { return fd_ >= 0; }
  /// The host path of the image; empty when the drive is empty.
  const std::string& imagePath() const { return path_; }
  /// The drive's type: its full capacity.
  FloppyFormat type() const { return type_; }
  /// Makes the drive one of type `type` (its full capacity); the disk stays.
  void setType(FloppyFormat type) { type_ = type; }
  /// The cylinders, heads and sectors per track a cylinder/head/sector address counts in:
  /// those of the image's size when it is one of the four, else those the boot sector
  /// names when they make sense, else those of the drive's type.
  const FloppyGeometry& mediaGeometry() const { return media_; }
  /// The change line: true once after each insert or eject.
  bool takeDiskChanged();

  /// The sector at cylinder/head/sector (sector from 1) as an LBA, or nullopt when the
  /// address lies outside the disk's geometry.
  std::optional<std::uint32_t> lbaOf(std::uint16_t cylinder, std::uint8_t head,
                                     std::uint8_t sector) const;

  // SectorDevice: see the class.
  bool ready() override { return loaded(); }
  bool writeProtected() override { return writeProtected_; }
  std::uint32_t sectorCount() override { return sectors_; }
  std::uint64_t generation() override;
  std::uint8_t readSectors(std::uint32_t lba, std::uint32_t count, std::uint8_t* out) override;
  std::uint8_t writeSectors(std::uint32_t lba, std::uint32_t count,
                            const std::uint8_t* in) override;
  std::uint8_t flush() override;
  ReplaceStatus replaceDisk(std::uint32_t sectors, std::span<const std::uint8_t> head) override;

 private:
  struct Stamp {
    std::int64_t size = -1, mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stampNow() const;
  void readGeometry();
  void closeImage();

  FloppyFormat type_;
  int fd_ = -1;
  std::string path_;
  bool writeProtected_ = false;
  std::uint32_t sectors_ = 0;
  FloppyGeometry media_;
  bool changed_ = false;
  std::uint64_t generation_ = 0;
  Stamp stamp_;  // the image file as our own last access left it
  bool unsynced_ = false;
  std::uint64_t writes_ = 0;
};

/// Drive A: (index 0, by default a 1.44 MB drive) and B: (index 1, 1.2 MB).
class FloppyDrives {
 public:
  /// The number of drives.
  static constexpr int kCount = 2;
  /// Drive A: (index 0) or B: (index 1).
  FloppyDrive& drive(int index) { return index == 0 ? a_ : b_; }
  /// Drive "A"/"a" or "B"/"b"; nullptr for any other letter.
  FloppyDrive* byLetter(char letter);

  /// How long the machine stays idle after a drive's last write before its image is synced.
  static constexpr std::int64_t kSyncDelay_ms = 500;
  /// The idle service's write-back, at `now_ms` on the monotonic clock: writes that came
  /// since the last call count as made now; a drive whose last write is kSyncDelay_ms old
  /// is synced (a failed sync is tried again kSyncDelay_ms later). Returns when the next
  /// drive's writes fall due, or none when nothing waits to be synced.
  std::optional<std::int64_t> syncIdle(std::int64_t now_ms);

 private:
  struct WriteBack {
    std::uint64_t writes = 0;   // the drive's write count at the last look
    std::int64_t since_ms = 0;  // when that count was first seen
  };
  FloppyDrive a_{FloppyFormat::Mb1_44};
  FloppyDrive b_{FloppyFormat::Mb1_2};
  WriteBack writeBack_[kCount];
};

/// @}
}  // namespace torvane::platform
