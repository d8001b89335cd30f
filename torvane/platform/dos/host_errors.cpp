/*
 * Translates errno values into run-time error numbers by a linear search of one constant table.
 * Several host errors may share a number, so the translation cannot be reversed.
 */
#include "torvane/platform/dos/host_errors.hpp"

#include <cerrno>

namespace torvane::platform {

namespace {
struct ErrnoEntry {
  int errnoValue;
  int runtimeError;
};

// clang-format off
constexpr ErrnoEntry kErrnoTable[] = {
    {ENOENT,       err::kFileNotFound},
    {ENOTDIR,      err::kPathNotFound},
    {EACCES,       err::kPathFileAccess},
    {EPERM,        err::kPathFileAccess},
    {EISDIR,       err::kPathFileAccess},
    {ETXTBSY,      err::kPathFileAccess},
    {EBUSY,        err::kPathFileAccess},
    {EAGAIN,       err::kPathFileAccess},   // a lock or a non-blocking open refused
    {ELOOP,        err::kPathFileAccess},
    {EEXIST,       err::kFileExists},
    {EROFS,        err::kPermissionDenied},
    {ENOSPC,       err::kDiskFull},
    {EDQUOT,       err::kDiskFull},
    {EFBIG,        err::kDiskFull},         // past the file-size limit: nothing more fits
    {EIO,          err::kDeviceIo},
    {ESTALE,       err::kDeviceIo},
    {ENXIO,        err::kDeviceUnavailable},
    {ENODEV,       err::kDeviceUnavailable},
    {ENOMEDIUM,    err::kDiskNotReady},
    {ENAMETOOLONG, err::kBadFileName},
    {EMFILE,       err::kTooManyFiles},
    {ENFILE,       err::kTooManyFiles},
    {ENOMEM,       err::kOutOfMemory},
    {EBADF,        err::kBadFileNumber},
    {EINVAL,       err::kBadArgument},
};
// clang-format on
}  // namespace

// Zero is handled before the search, since it would otherwise fall through to the default and turn
// success into error 75. ENOENT, for example, gives 53, while EPIPE has no row and gives 75.
int runtimeErrorFromErrno(int errnoValue) {
  if (errnoValue == 0) return 0;
  for (const auto& e : kErrnoTable) {
    if (e.errnoValue == errnoValue) return e.runtimeError;
  }
  return err::kPathFileAccess;
}

// Call it straight after the failed operation: a library call in between, even a cleanup such as
// close(), may overwrite errno.
int runtimeErrorFromLastErrno() { return runtimeErrorFromErrno(errno); }

}  // namespace torvane::platform
