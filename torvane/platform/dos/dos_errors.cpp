/*
 * Turns host error numbers and device errors into DOS error codes through one table, so that both
 * kinds of caller get the same answer for the same errno.
 */
#include "torvane/platform/dos/dos_errors.hpp"

#include <cerrno>

namespace torvane::platform {

namespace {
struct ErrnoEntry {
  int errnoValue;
  DosError dos;
};

// clang-format off
constexpr ErrnoEntry kErrnoTable[] = {
    {ENOENT,       DosError::FileNotFound},
    {ENOTDIR,      DosError::PathNotFound},
    {EACCES,       DosError::AccessDenied},
    {EPERM,        DosError::AccessDenied},
    {EISDIR,       DosError::AccessDenied},
    {ETXTBSY,      DosError::AccessDenied},
    {EBUSY,        DosError::AccessDenied},
    {EAGAIN,       DosError::AccessDenied},    // a lock or a non-blocking open refused
    {ELOOP,        DosError::AccessDenied},
    {EEXIST,       DosError::FileExists},
    {ENOTEMPTY,    DosError::AccessDenied},    // a directory that still holds entries
    {EROFS,        DosError::WriteProtected},
    {ENOSPC,       DosError::DiskFull},
    {EDQUOT,       DosError::DiskFull},
    {EFBIG,        DosError::DiskFull},        // past the file-size limit: nothing more fits
    {EIO,          DosError::GeneralFailure},
    {ESTALE,       DosError::GeneralFailure},
    {ENXIO,        DosError::InvalidDrive},
    {ENODEV,       DosError::InvalidDrive},
    {ENOMEDIUM,    DosError::NotReady},
    {ENAMETOOLONG, DosError::InvalidName},
    {EMFILE,       DosError::TooManyOpenFiles},
    {ENFILE,       DosError::TooManyOpenFiles},
    {ENOMEM,       DosError::OutOfMemory},
    {EBADF,        DosError::InvalidHandle},
    {EINVAL,       DosError::InvalidParameter},
};
// clang-format on
}  // namespace

DosError dosErrorFromErrno(int errnoValue) {
  // Zero is handled before the search because the fallback below would report it as AccessDenied.
  if (errnoValue == 0) return DosError::None;
  for (const auto& e : kErrnoTable) {
    if (e.errnoValue == errnoValue) return e.dos;
  }
  // An errno without a row, such as EPIPE, still comes out as an error, so a failure is not taken
  // for success.
  return DosError::AccessDenied;
}

// Call this straight after the failing call: any library call in between may overwrite errno.
DosError dosErrorFromLastErrno() { return dosErrorFromErrno(errno); }

// hostErrno counts only for Kind::Host; a Host error holding 0 gives None.
DosError dosErrorOf(DeviceError e) {
  switch (e.kind) {
    case DeviceError::Kind::None: return DosError::None;
    case DeviceError::Kind::NotAFile: return DosError::AccessDenied;
    case DeviceError::Kind::Host: return dosErrorFromErrno(e.hostErrno);
  }
  // Reached only when kind matches no case above; without a default label, compilers can warn
  // about an unhandled enumerator.
  return DosError::GeneralFailure;
}

}  // namespace torvane::platform
