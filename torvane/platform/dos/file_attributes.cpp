/*
 * Builds one DOS attribute byte from two places, the stat() mode and an extended attribute, and
 * splits a byte to be set back into them. Reading goes through dosAttributesOf, which takes the
 * stored bits first and then adds what the mode tells. Setting computes the current byte the same
 * way, so the permissions and the stored text are each written only where the wanted bits differ.
 */
#include "torvane/platform/dos/file_attributes.hpp"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {

namespace {
[[maybe_unused]] constexpr const char* kXattrName = "user.DOSATTRIB";

// The extended attribute's value, read and written. Emscripten's C library has no extended
// attributes: there the page's in-memory file system answers as a file system that keeps
// none (ENOTSUP).
ssize_t readAttribute(const std::string& hostPath, char* value, std::size_t size) {
#ifdef __EMSCRIPTEN__
  (void)hostPath, (void)value, (void)size;
  errno = ENOTSUP;
  return -1;
#else
  return getxattr(hostPath.c_str(), kXattrName, value, size);
#endif
}

int writeAttribute(const std::string& hostPath, const char* value, std::size_t size) {
#ifdef __EMSCRIPTEN__
  (void)hostPath, (void)value, (void)size;
  errno = ENOTSUP;
  return -1;
#else
  return setxattr(hostPath.c_str(), kXattrName, value, size, 0);
#endif
}

constexpr std::uint8_t kKeptBits = attr::kHidden | attr::kSystem | attr::kArchive;

// The bits kept in the extended attribute, or the default when it is absent or unreadable.
std::uint8_t storedBits(const std::string& hostPath, bool directory) {
  const std::uint8_t fallback = directory ? 0 : attr::kArchive;
  // getxattr adds no terminating NUL, so one byte is held back from the read and stays zero for
  // strtoul.
  char value[16] = {};
  const ssize_t n = readAttribute(hostPath, value, sizeof value - 1);
  if (n <= 0) return fallback;
  char* end = nullptr;
  const unsigned long bits = std::strtoul(value, &end, 16);
  // Base 16 accepts the "0x" prefix: "0x22" gives hidden and archive. Text without a hex digit
  // leaves `end` at the start and counts as absent.
  if (end == value || bits > 0xFF) return fallback;
  // A regular file's stored read-only bit is dropped, because its permissions decide that bit.
  const std::uint8_t mask = directory ? (kKeptBits | attr::kReadOnly) : kKeptBits;
  return static_cast<std::uint8_t>(bits & mask);
}
}  // namespace

std::uint8_t dosAttributesOf(const std::string& hostPath, const struct stat& st) {
  const bool directory = S_ISDIR(st.st_mode);
  std::uint8_t a = storedBits(hostPath, directory);
  if (directory) {
    a |= attr::kDirectory;
  } else if ((st.st_mode & S_IWUSR) == 0) {
    a |= attr::kReadOnly;
  }
  return a;
}

DosError getDosAttributes(const std::string& hostPath, std::uint8_t& attributes) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return dosErrorFromLastErrno();
  attributes = dosAttributesOf(hostPath, st);
  return DosError::None;
}

DosError setDosAttributes(const std::string& hostPath, std::uint8_t attributes) {
  if ((attributes & ~(kKeptBits | attr::kReadOnly)) != 0) return DosError::AccessDenied;
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return dosErrorFromLastErrno();
  const bool directory = S_ISDIR(st.st_mode);
  const std::uint8_t current = dosAttributesOf(hostPath, st);

  // Setting read-only turns 0664 into 0444; clearing it again gives 0644, since the group's write
  // bit is not remembered.
  if (!directory && ((current ^ attributes) & attr::kReadOnly) != 0) {
    const mode_t mode = (attributes & attr::kReadOnly)
                            ? (st.st_mode & 07777 & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH})
                            : ((st.st_mode & 07777) | S_IWUSR);
    if (chmod(hostPath.c_str(), mode) != 0) return dosErrorFromLastErrno();
  }

  const std::uint8_t mask = directory ? (kKeptBits | attr::kReadOnly) : kKeptBits;
  const std::uint8_t wanted = attributes & mask;
  // `current` includes the default for an absent attribute: asking for 20h on such a file writes
  // nothing, while asking for 0 stores "0x00" so that the archive default stops applying.
  if ((current & mask) == wanted) return DosError::None;
  char value[8];
  std::snprintf(value, sizeof value, "0x%02X", wanted);
  // The mask keeps `wanted` at 27h or below, so the text is exactly four characters; its NUL is
  // not stored.
  if (writeAttribute(hostPath, value, 4) != 0) {
    if (errno == ENOTSUP) return DosError::None;  // the file system keeps no such bits
    return dosErrorFromLastErrno();
  }
  return DosError::None;
}

}  // namespace torvane::platform
