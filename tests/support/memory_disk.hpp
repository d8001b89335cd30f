#pragma once
// A disk held in memory, for tests and fuzz targets of the file system inside it. It can
// stop writing after a given number of sector writes, as a machine that is switched off.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "torvane/platform/devices/sector_device.hpp"

namespace torvane::test_support {

class MemoryDisk final : public platform::SectorDevice {
 public:
  explicit MemoryDisk(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  std::string& bytes() { return bytes_; }
  // Takes new bytes as another disk would be (what was read before is void).
  void replace(std::string bytes) {
    bytes_ = std::move(bytes);
    ++generation_;
  }
  bool present = true;
  bool protectedDisk = false;
  // Sector writes still carried out; after that writes fail and change nothing. -1: all.
  long writesLeft = -1;
  long writes = 0;  // sector writes carried out
  long room = -1;   // the most bytes a whole new disk may have; -1: no limit

  bool ready() override { return present; }
  bool writeProtected() override { return protectedDisk; }
  std::uint32_t sectorCount() override {
    return static_cast<std::uint32_t>(bytes_.size() / platform::kSectorBytes);
  }
  std::uint64_t generation() override { return generation_; }
  std::uint8_t readSectors(std::uint32_t lba, std::uint32_t count, std::uint8_t* out) override {
    if (const auto s = check(lba, count); s != 0) return s;
    std::memcpy(out, bytes_.data() + std::size_t{lba} * platform::kSectorBytes,
                std::size_t{count} * platform::kSectorBytes);
    return 0;
  }
  std::uint8_t writeSectors(std::uint32_t lba, std::uint32_t count,
                            const std::uint8_t* in) override {
    if (const auto s = check(lba, count); s != 0) return s;
    if (protectedDisk) return platform::disk_status::kWriteProtected;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (writesLeft == 0) return platform::disk_status::kControllerFailure;
      if (writesLeft > 0) --writesLeft;
      ++writes;
      std::memcpy(bytes_.data() + std::size_t{lba + i} * platform::kSectorBytes,
                  in + std::size_t{i} * platform::kSectorBytes, platform::kSectorBytes);
    }
    return 0;
  }
  std::uint8_t flush() override { return present ? 0 : platform::disk_status::kTimeout; }
  // As one write: a disk that takes no more writes, or has less room than asked for,
  // keeps what it holds.
  platform::ReplaceStatus replaceDisk(std::uint32_t sectors,
                                      std::span<const std::uint8_t> head) override {
    using platform::ReplaceStatus;
    if (!present) return ReplaceStatus::NoDisk;
    if (protectedDisk) return ReplaceStatus::WriteProtected;
    const std::size_t bytes = std::size_t{sectors} * platform::kSectorBytes;
    if (room >= 0 && bytes > static_cast<std::size_t>(room)) return ReplaceStatus::NoRoom;
    if (writesLeft == 0) return ReplaceStatus::Failed;
    if (writesLeft > 0) --writesLeft;
    ++writes;
    bytes_.assign(bytes, '\0');
    std::memcpy(bytes_.data(), head.data(), std::min(head.size(), bytes));
    ++generation_;
    return ReplaceStatus::Done;
  }

 private:
  std::uint8_t check(std::uint32_t lba, std::uint32_t count) {
    if (!present) return platform::disk_status::kTimeout;
    if (sectorCount() == 0) return platform::disk_status::kAddressMarkNotFound;
    if (lba >= sectorCount() || count > sectorCount() - lba) {
      return platform::disk_status::kSectorNotFound;
    }
    return 0;
  }

  std::string bytes_;
  std::uint64_t generation_ = 1;
};

}  // namespace torvane::test_support
