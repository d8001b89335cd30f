/*
 * Serves sector reads and writes from an image file kept open, with its size, geometry and file
 * stamp cached. Each sector access first calls generation(), which compares the stamp with the
 * file's present one and, when they differ, reads the geometry again and raises the generation.
 * The drive's own writes renew the stamp so that they don't count as outside changes. Writes also
 * mark the image unsynced and raise a write count, by which syncIdle tells when a drive has been
 * quiet long enough to flush.
 */
#include "torvane/platform/devices/floppy_drives.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "torvane/platform/devices/image_file_internal.hpp"

namespace torvane::platform {

namespace {
// clang-format off
constexpr FloppyGeometry kGeometries[] = {
    //  format                cyl heads spt media  spc root fat
    {FloppyFormat::Kb360,    40,  2,    9,  0xFD,  2,  112, 2},
    {FloppyFormat::Mb1_2,    80,  2,   15,  0xF9,  1,  224, 7},
    {FloppyFormat::Kb720,    80,  2,    9,  0xF9,  2,  112, 3},
    {FloppyFormat::Mb1_44,   80,  2,   18,  0xF0,  1,  224, 9},
};
// clang-format on

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The image's writes made durable: its data and size, not its times.
bool syncImage(int fd) {
  // A signal can interrupt the sync, which is then started again; any other error ends it as
  // failed.
  while (::fdatasync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
}  // namespace

const FloppyGeometry& floppyGeometry(FloppyFormat format) {
  // Formats count from 1 and the table must keep their order: Mb1_2 is 2 and takes row 1.
  return kGeometries[static_cast<int>(format) - 1];
}

std::optional<FloppyFormat> floppyFormatOfBootSector(const std::uint8_t* sector) {
  const std::uint8_t media = sector[21];
  const std::uint8_t perTrack = sector[24];
  if (media == 0xFD) return FloppyFormat::Kb360;
  if (media == 0xF9 && perTrack == 15) return FloppyFormat::Mb1_2;
  if (media == 0xF9 && perTrack == 9) return FloppyFormat::Kb720;
  if (media == 0xF0) return FloppyFormat::Mb1_44;
  return std::nullopt;
}

std::optional<FloppyFormat> floppyFormatOfSize(std::uint64_t bytes) {
  // The sizes are 368,640, 1,228,800, 737,280 and 1,474,560 bytes, all different, so at most one
  // row matches.
  for (const auto& g : kGeometries) {
    if (g.bytes() == bytes) return g.format;
  }
  return std::nullopt;
}

FloppyDrive::~FloppyDrive() { closeImage(); }

DeviceError FloppyDrive::insert(const std::string& imagePath, InsertOptions options) {
  // O_NONBLOCK: a FIFO or a device given as an image must not hold the open up; only a
  // regular file is kept, and for it the flag means nothing.
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Looked at before it is opened, so that no device is ever opened (and maybe woken).
  struct stat st {};
  if (::stat(imagePath.c_str(), &st) != 0) return hostError(errno);
  if (!S_ISREG(st.st_mode)) return {DeviceError::Kind::NotAFile};
  bool protectedDisk = options.writeProtected;
  int fd = protectedDisk ? -1 : ::open(imagePath.c_str(), O_RDWR | kFlags);
  // These errors can mean that only writing is refused, so a read-only open is still tried below.
  // errno is looked at only when the read-write open was really made.
  if (fd < 0 && !protectedDisk && errno != EACCES && errno != EROFS && errno != EPERM &&
      errno != EISDIR) {
    return hostError(errno);
  }
  if (fd < 0) {
    fd = ::open(imagePath.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return hostError(errno);
    protectedDisk = true;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced since the look
    ::close(fd);
    return {DeviceError::Kind::NotAFile};
  }
  // Nothing after this point can fail, so an insert that returns an error has left the old disk in
  // place.
  closeImage();
  fd_ = fd;
  path_ = imagePath;
  writeProtected_ = protectedDisk;
  // Set before readGeometry, which falls back to the drive's type.
  if (options.driveType) type_ = *options.driveType;
  // The stamp comes first because readGeometry takes the file's size from it.
  stamp_ = stampNow();
  readGeometry();
  changed_ = true;
  ++generation_;
  return {};
}

void FloppyDrive::eject() {
  if (!loaded()) return;
  closeImage();
  changed_ = true;
  ++generation_;
}

void FloppyDrive::closeImage() {
  // An empty drive is left alone, so insert and the destructor can call this without looking.
  if (fd_ < 0) return;
  if (unsynced_) (void)syncImage(fd_);
  unsynced_ = false;
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  writeProtected_ = false;
  sectors_ = 0;
  media_ = floppyGeometry(type_);
}

bool FloppyDrive::takeDiskChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

FloppyDrive::Stamp FloppyDrive::stampNow() const {
  struct stat st {};
  // The default stamp has size -1, which no real file has, so a failed look never equals a good
  // one.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
  return {static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

void FloppyDrive::readGeometry() {
  const std::int64_t size = stamp_.size < 0 ? 0 : stamp_.size;
  // A partial last sector is not counted: 1,000 bytes make one sector.
  sectors_ = static_cast<std::uint32_t>(
      std::min<std::int64_t>(size / kSectorBytes, std::int64_t{0xFFFFFFFF}));
  if (auto f = floppyFormatOfSize(static_cast<std::uint64_t>(size))) {
    media_ = floppyGeometry(*f);
    return;
  }
  // The drive type's values stand unless the boot sector can be read and names a plausible layout.
  media_ = floppyGeometry(type_);
  std::uint8_t boot[kSectorBytes];
  if (sectors_ == 0 || image_file::readAll(fd_, boot, sizeof boot, 0) != 0) return;
  const unsigned perTrack = boot[24] | (boot[25] << 8);
  const unsigned heads = boot[26] | (boot[27] << 8);
  // The limits keep the divisor below from being zero and let both values fit their one-byte
  // fields.
  if (perTrack >= 1 && perTrack <= 63 && heads >= 1 && heads <= 2) {
    media_.sectorsPerTrack = static_cast<std::uint8_t>(perTrack);
    media_.heads = static_cast<std::uint8_t>(heads);
    // Rounded up so that a partly filled last cylinder can be addressed: 2,000 sectors at 9 per
    // track and 2 heads are 18 per cylinder, giving 112 cylinders, the last holding 2 sectors.
    const std::uint32_t perCylinder = perTrack * heads;
    media_.cylinders = static_cast<std::uint16_t>(
        std::min<std::uint32_t>((sectors_ + perCylinder - 1) / perCylinder, 1024));
  }
}

std::uint64_t FloppyDrive::generation() {
  if (fd_ >= 0) {
    const Stamp now = stampNow();
    if (!(now == stamp_)) {  // written from outside: what anyone read before is void
      stamp_ = now;
      readGeometry();
      ++generation_;
    }
  }
  return generation_;
}

std::optional<std::uint32_t> FloppyDrive::lbaOf(std::uint16_t cylinder, std::uint8_t head,
                                                std::uint8_t sector) const {
  if (cylinder >= media_.cylinders || head >= media_.heads || sector < 1 ||
      sector > media_.sectorsPerTrack) {
    return std::nullopt;
  }
  // Cylinders and heads count from 0, sectors from 1. On a 1.44 MB disk, cylinder 1, head 0,
  // sector 1 gives (1 * 2 + 0) * 18 + 1 - 1 = 36.
  return (std::uint32_t{cylinder} * media_.heads + head) * media_.sectorsPerTrack + sector - 1u;
}

std::uint8_t FloppyDrive::readSectors(std::uint32_t lba, std::uint32_t count, std::uint8_t* out) {
  if (!loaded()) return disk_status::kTimeout;
  // Called for its effect: sectors_ must match the file as it is now before the range is checked
  // against it.
  generation();
  if (sectors_ == 0) return disk_status::kAddressMarkNotFound;
  // Comparing count with what is left avoids lba + count, which could wrap past 32 bits; the first
  // test keeps the subtraction from going below zero.
  if (lba >= sectors_ || count > sectors_ - lba) return disk_status::kSectorNotFound;
  const std::size_t bytes = std::size_t{count} * kSectorBytes;
  if (image_file::readAll(fd_, out, bytes, off_t{lba} * kSectorBytes) != 0) {
    return disk_status::kControllerFailure;
  }
  return disk_status::kOk;
}

std::uint8_t FloppyDrive::writeSectors(std::uint32_t lba, std::uint32_t count,
                                       const std::uint8_t* in) {
  if (!loaded()) return disk_status::kTimeout;
  generation();
  // The order of the checks picks the status: an empty image answers as unformatted even when it
  // is also write-protected.
  if (sectors_ == 0) return disk_status::kAddressMarkNotFound;
  if (writeProtected_) return disk_status::kWriteProtected;
  if (lba >= sectors_ || count > sectors_ - lba) return disk_status::kSectorNotFound;
  const bool ok = image_file::writeAll(fd_, in, std::size_t{count} * kSectorBytes,
                                       off_t{lba} * kSectorBytes) == 0;
  unsynced_ = true;  // even a failed write may have changed part of it
  ++writes_;
  stamp_ = stampNow();  // our own write is no change from outside
  return ok ? disk_status::kOk : disk_status::kControllerFailure;
}

std::uint8_t FloppyDrive::flush() {
  if (!loaded()) return disk_status::kTimeout;
  if (!unsynced_) return disk_status::kOk;
  // On failure unsynced_ stays set, so a later flush tries again.
  if (!syncImage(fd_)) return disk_status::kControllerFailure;
  unsynced_ = false;
  return disk_status::kOk;
}

ReplaceStatus FloppyDrive::replaceDisk(std::uint32_t sectors, std::span<const std::uint8_t> head) {
  if (!loaded()) return ReplaceStatus::NoDisk;
  if (writeProtected_) return ReplaceStatus::WriteProtected;
  generation();  // a change from outside is noted before ours
  const ReplaceStatus status = image_file::replace(fd_, off_t{sectors} * kSectorBytes, head);
  if (status == ReplaceStatus::Done) unsynced_ = false;  // every write before it included
  // Stamped anew so that the next generation() doesn't take this change for one from outside, and
  // before readGeometry, which needs the new size.
  stamp_ = stampNow();
  readGeometry();
  if (status != ReplaceStatus::NoRoom) ++generation_;  // no room: nothing was changed
  return status;
}

std::optional<std::int64_t> FloppyDrives::syncIdle(std::int64_t now_ms) {
  std::optional<std::int64_t> next;
  for (int i = 0; i < kCount; ++i) {
    FloppyDrive& d = drive(i);
    WriteBack& w = writeBack_[i];
    if (!d.unsynced()) continue;
    // A changed count restarts the delay: writes first seen at 1,000 ms fall due at 1,500, but
    // more seen at 1,200 move that to 1,700.
    if (d.writeCount() != w.writes) {
      w.writes = d.writeCount();
      w.since_ms = now_ms;
    }
    if (now_ms - w.since_ms >= kSyncDelay_ms) {
      if (d.flush() == disk_status::kOk) continue;
      w.since_ms = now_ms;  // failed: again after another delay, not at every look
    }
    const std::int64_t due = w.since_ms + kSyncDelay_ms;
    // The earliest due time of the drives still waiting is kept, so the caller can sleep until
    // then.
    next = next ? std::min(*next, due) : due;
  }
  return next;
}

FloppyDrive* FloppyDrives::byLetter(char letter) {
  if (letter == 'A' || letter == 'a') return &a_;
  if (letter == 'B' || letter == 'b') return &b_;
  return nullptr;
}

}  // namespace torvane::platform
