#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "torvane/platform/devices/image_file_internal.hpp"

namespace torvane::platform::image_file {

namespace {

constexpr off_t kZeroChunk = off_t{1} << 20;

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

template <typename Call>
int retried(Call call) {
  for (;;) {
    if (call() == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Room for the first `bytes` bytes of the file, as fallocate(2) gives it. Emscripten's C
// library has no fallocate: there the page's in-memory files get their room from the
// writes, as on a file system that cannot allocate ahead (EOPNOTSUPP).
int allocate([[maybe_unused]] int fd, [[maybe_unused]] off_t bytes) {
#ifdef __EMSCRIPTEN__
  errno = EOPNOTSUPP;
  return -1;
#else
  return ::fallocate(fd, 0, 0, bytes);
#endif
}

bool allZero(const std::uint8_t* p, std::size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

// Zeros written into [from, to), in chunks of at most kZeroChunk bytes.
int writeZeros(int fd, off_t from, off_t to) {
  if (to <= from) return 0;
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(std::min(to - from, kZeroChunk)),
                                        0);
  for (off_t at = from; at < to;) {
    const auto n = static_cast<std::size_t>(std::min<off_t>(to - at, kZeroChunk));
    if (const int e = writeAll(fd, zeros.data(), n, at); e != 0) return e;
    at += static_cast<off_t>(n);
  }
  return 0;
}

// [from, to) inside the file reads as zeros afterwards: the file system zeroes the range
// where it can (no data written), else the zeros are written. A C library without the
// flag (Emscripten's) always writes them.
int zeroRange(int fd, off_t from, off_t to) {
  if (to <= from) return 0;
#ifdef FALLOC_FL_ZERO_RANGE
  if (retried([&] {
        return ::fallocate(fd, FALLOC_FL_ZERO_RANGE | FALLOC_FL_KEEP_SIZE, from, to - from);
      }) == 0) {
    return 0;
  }
#endif
  return writeZeros(fd, from, to);
}

// The holes of [0, end) filled with written zeros: a file system that cannot allocate
// blocks ahead of time still has them afterwards. A C library that cannot seek to holes
// (Emscripten's, whose in-memory files have none) leaves the file as it is, as when the
// file system cannot tell them.
int fillHoles([[maybe_unused]] int fd, [[maybe_unused]] off_t end) {
#if defined(SEEK_HOLE) && defined(SEEK_DATA)
  for (off_t at = 0; at < end;) {
    const off_t hole = ::lseek(fd, at, SEEK_HOLE);
    if (hole < 0 || hole >= end) return 0;  // none (or holes cannot be told)
    off_t data = ::lseek(fd, hole, SEEK_DATA);
    if (data < 0 || data > end) data = end;  // ENXIO: the hole runs to the end
    if (const int e = writeZeros(fd, hole, data); e != 0) return e;
    at = data;
  }
#endif
  return 0;
}

}  // namespace

int readAll(int fd, std::uint8_t* data, std::size_t bytes, off_t at) {
  while (bytes > 0) {
    const ssize_t n = ::pread(fd, data, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    bytes -= static_cast<std::size_t>(n);
    at += n;
  }
  return 0;
}

int writeAll(int fd, const std::uint8_t* data, std::size_t bytes, off_t at) {
  while (bytes > 0) {
    const ssize_t n = ::pwrite(fd, data, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    bytes -= static_cast<std::size_t>(n);
    at += n;
  }
  return 0;
}

namespace {
// What a failed allocation or write added at the end goes again; filled holes read as
// they did.
int undoGrowth(int fd, off_t oldSize, int error) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size != oldSize) (void)::ftruncate(fd, oldSize);
  return error;
}
}  // namespace

int reserveByWriting(int fd, off_t oldSize, off_t bytes) {
  int e = fillHoles(fd, std::min(oldSize, bytes));
  if (e == 0 && bytes > oldSize) e = writeZeros(fd, oldSize, bytes);
  return e == 0 ? 0 : undoGrowth(fd, oldSize, e);
}

int reserve(int fd, off_t oldSize, off_t bytes) {
  const int e = retried([&] { return allocate(fd, bytes); });
  if (e == 0) return 0;
  if (noRoom(e)) return undoGrowth(fd, oldSize, e);
  return reserveByWriting(fd, oldSize, bytes);  // not supported here (or refused otherwise)
}

namespace {

// Puts the old content back after a failed change: all but sector 0 first, the size,
// sector 0 last, durable. False when it cannot be done whole; sector 0 then stays clear
// where it could be cleared, so that no boot sector describes a half-restored disk.
bool putBack(int fd, const std::vector<std::uint8_t>& old, off_t oldSize, bool cut,
             const StepHook& step) {
  auto change = [&](auto&& act) { return (step && !step()) ? EIO : act(); };
  const std::size_t first = std::min<std::size_t>(old.size(), kSectorBytes);
  if (old.size() > first && change([&] {
                              return writeAll(fd, old.data() + first, old.size() - first,
                                              static_cast<off_t>(first));
                            }) != 0) {
    return false;
  }
  if (cut && static_cast<off_t>(old.size()) < oldSize) return false;  // the tail is gone
  if (change([&] { return retried([&] { return ::ftruncate(fd, oldSize); }); }) != 0) return false;
  if (first > 0 && change([&] { return writeAll(fd, old.data(), first, 0); }) != 0) return false;
  return change([&] { return retried([&] { return ::fdatasync(fd); }); }) == 0;
}

}  // namespace

ReplaceStatus replace(int fd, off_t bytes, std::span<const std::uint8_t> head,
                      const StepHook& step) {
  const off_t headBytes = static_cast<off_t>(head.size());
  if (bytes < 0 || headBytes > bytes || headBytes % kSectorBytes != 0) return ReplaceStatus::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ReplaceStatus::Failed;
  const off_t oldSize = st.st_size;
  const off_t covered = std::min(oldSize, bytes);
  std::vector<std::uint8_t> old(
      static_cast<std::size_t>(oldSize <= kKeptWhole ? oldSize : covered));
  if (readAll(fd, old.data(), old.size(), 0) != 0) return ReplaceStatus::Failed;
  if (const int e = reserve(fd, oldSize, bytes); e != 0) {
    return noRoom(e) ? ReplaceStatus::NoRoom : ReplaceStatus::Failed;
  }

  auto change = [&](auto&& act) { return (step && !step()) ? EIO : act(); };
  int e = 0;
  // From here until sector 0 is written, the disk has no boot sector: plainly unformatted.
  if (!allZero(old.data(), std::min<std::size_t>(old.size(), kSectorBytes))) {
    static constexpr std::uint8_t kZeroSector[kSectorBytes] = {};
    e = change([&] { return writeAll(fd, kZeroSector, kSectorBytes, 0); });
  }
  // The old bytes past the head, from the first sector that holds any to the last.
  if (e == 0 && covered > headBytes) {
    const std::uint8_t* from = old.data() + headBytes;
    const std::uint8_t* to = old.data() + covered;
    const auto lo = std::find_if(from, to, [](std::uint8_t b) { return b != 0; });
    if (lo != to) {
      const auto hi = std::find_if(std::make_reverse_iterator(to), std::make_reverse_iterator(lo),
                                   [](std::uint8_t b) { return b != 0; })
                          .base();
      const off_t start = (lo - old.data()) / kSectorBytes * kSectorBytes;
      const off_t end = std::min<off_t>(
          ((hi - old.data()) + kSectorBytes - 1) / kSectorBytes * kSectorBytes, bytes);
      e = change([&] { return zeroRange(fd, start, end); });
    }
  }
  if (e == 0 && headBytes > kSectorBytes) {
    e = change([&] {
      return writeAll(fd, head.data() + kSectorBytes, head.size() - kSectorBytes, kSectorBytes);
    });
  }
  if (e == 0 && headBytes > 0) {
    e = change([&] { return writeAll(fd, head.data(), kSectorBytes, 0); });
  }
  bool cut = false;
  if (e == 0 && oldSize > bytes) {
    e = change([&] { return retried([&] { return ::ftruncate(fd, bytes); }); });
    cut = e == 0;
  }
  if (e == 0) e = change([&] { return retried([&] { return ::fdatasync(fd); }); });
  if (e == 0) return ReplaceStatus::Done;
  return putBack(fd, old, oldSize, cut, step) ? ReplaceStatus::Failed : ReplaceStatus::Lost;
}

}  // namespace torvane::platform::image_file
