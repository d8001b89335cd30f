#pragma once
// Run-time error numbers of the file and drive operations, and the one table that turns a
// host failure (errno) into them. Every layer that meets a host failure asks this table.

namespace torvane::platform {

namespace err {
inline constexpr int kBadArgument = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kBadRecordLength = 59;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;  // also a byte position below 1
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;  // write-protected medium
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

// The run-time error number for host error `errnoValue`: no such file 53, no such
// directory 76, access refused 75 (read-only file system 70), disk full or file too large
// 61, no medium 71, no such device 68, I/O error 57, ... An errno the table does not know
// is 75. 0 gives 0.
int runtimeErrorFromErrno(int errnoValue);

// The same for the errno of the calling thread.
int runtimeErrorFromLastErrno();

}  // namespace torvane::platform
