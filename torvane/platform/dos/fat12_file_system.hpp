#pragma once
/// \file
/// \ingroup dos
/// The FAT12 file system of a floppy disk as a drive's file system. Paths are `\` and
/// "\DIR\NAME.EXT" in code page 437, capitals, 8.3 names only: a last component that is
/// no 8.3 name is a bad file name (64), an earlier one a missing path (76).
///
/// Errors: no disk 71, write-protected disk 70, a disk without a FAT12 file system that
/// can be read (unformatted, damaged) 57, disk or root directory full 61, no such file 53,
/// no such directory 76, a directory, the label, a read-only file written or removed, a
/// directory that is not empty or a file that is open removed 75, a name that is taken 58.
///
/// Every write is on the disk when the call returns (data, then the allocation table, then
/// the directory entry). sync() makes a file's writes durable; close() does not wait for
/// that, the disk's own write-back does it (a floppy drive syncs its image on eject, at
/// the end and after a short idle). A new disk in the drive,
/// or the image changed from outside, drops everything read before; files opened on the
/// disk before then fail with 57. The FileSystem may go before its open files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/dos/file_system.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// The FAT12 file system of the disk in a SectorDevice (see above).
class Fat12FileSystem final : public FileSystem {
 public:
  /// Seconds since the epoch, for the times of entries (local time on the disk).
  using Clock = std::function<std::int64_t()>;
  /// The file system of the disk in `device`; `clock` gives the times of new entries (none:
  /// the real time).
  explicit Fat12FileSystem(SectorDevice& device, Clock clock = {});
  ~Fat12FileSystem() override;

  DosError resolve(const PathRequest& request, std::string& path) override;
  std::string dosPath(const std::string& path) override { return path; }
  std::string root() override { return "\\"; }
  std::string childPath(const std::string& directory, const std::string& name) override {
    return (directory.ends_with("\\") ? directory : directory + "\\") + name;
  }
  DosError stat(const std::string& path, EntryInfo& out) override;
  DosError open(const std::string& path, const OpenMode& mode, FileHandle& out) override;
  DosError list(const std::string& directory, std::vector<DirEntry>& out) override;
  DosError makeDirectory(const std::string& path) override;
  DosError removeDirectory(const std::string& path) override;
  DosError removeFile(const std::string& path) override;
  DosError rename(const std::string& from, const std::string& to) override;
  DosError setAttributes(const std::string& path, std::uint8_t attributes) override;
  DosError space(std::uint64_t& freeBytes, std::uint64_t& totalBytes) override;
  std::string label() override;
  /// The serial number of the boot sector; 0 without a readable disk.
  std::uint32_t serialNumber() override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

/// @}
}  // namespace torvane::platform
