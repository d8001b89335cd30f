#pragma once
// Internal to the platform, not installed. The host file behind a floppy image: whole
// transfers, and replacing its whole content without ever leaving half of two disks.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "torvane/platform/devices/sector_device.hpp"

namespace torvane::platform::image_file {

// pread/pwrite of the whole block, retried after an interruption or a short transfer.
// 0, or the errno that stopped it (EIO for the end of the file met while reading).
int readAll(int fd, std::uint8_t* data, std::size_t bytes, off_t at);
int writeAll(int fd, const std::uint8_t* data, std::size_t bytes, off_t at);

// Makes sure that the file, `oldSize` bytes long, has room for `bytes` bytes from its
// start: the blocks are allocated (fallocate), or where the file system cannot do that,
// its holes and what lies past its end are filled with zeros. What it held stays as it
// was; a file shorter than `bytes` grows to `bytes` with zeros. 0, or the errno that
// stopped it (ENOSPC, EDQUOT, EFBIG: no room), and then the file has its old size again.
int reserve(int fd, off_t oldSize, off_t bytes);
// The same by writing zeros alone, which `reserve` falls back on.
int reserveByWriting(int fd, off_t oldSize, off_t bytes);

// Called before each change `replace` makes to the file; false makes that change fail as
// a failed write would. For tests, which look at the file between two changes.
using StepHook = std::function<bool()>;

// Replaces the content of the regular file `fd` with `bytes` bytes: `head` (whole
// sectors) first, zeros after it, as SectorDevice::replaceDisk describes. The old content
// is kept in memory meanwhile (whole up to kKeptWhole bytes, else the part the new disk
// covers), to be put back when a write fails. The changes, in order: the old sector 0
// cleared (when it held anything), the old bytes past the head zeroed, the head but its
// first sector written, sector 0 written, the file cut to `bytes`, fdatasync; only
// sectors the old file did not hold as zeros are zeroed, and a file system that can
// zero a range without writing it does so.
ReplaceStatus replace(int fd, off_t bytes, std::span<const std::uint8_t> head,
                      const StepHook& step = {});

inline constexpr off_t kKeptWhole = off_t{16} << 20;

}  // namespace torvane::platform::image_file
