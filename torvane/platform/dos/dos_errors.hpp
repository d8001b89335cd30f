#pragma once
/// \file
/// \ingroup dos
/// The error codes of the DOS services (AX after a failing call, carry set) and the one
/// table that turns a host failure (errno) into them. The file systems behind the drives
/// report in these codes; the console turns them into its run-time error numbers.
#include <cstdint>

#include "torvane/platform/devices/device_error.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// The DOS error codes, as the DOS services return them in AX.
enum class [[nodiscard]] DosError : std::uint16_t {
  None = 0x00,
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,
  AccessDenied = 0x05,
  InvalidHandle = 0x06,
  OutOfMemory = 0x08,
  InvalidDrive = 0x0F,
  NoMoreFiles = 0x12,
  WriteProtected = 0x13,
  NotReady = 0x15,
  UnknownMedia = 0x1A,  ///< no file system the DOS can read: unformatted or damaged
  SectorNotFound = 0x1B,
  WriteFault = 0x1D,
  ReadFault = 0x1E,
  GeneralFailure = 0x1F,
  DiskFull = 0x27,
  FileExists = 0x50,
  InvalidParameter = 0x57,
  InvalidName = 0x7B,
};

/// True for every code but None.
inline constexpr bool failed(DosError e) { return e != DosError::None; }

/// The DOS error for host error `errnoValue`: no such file FileNotFound, no such directory
/// PathNotFound, access refused AccessDenied, read-only file system WriteProtected, disk
/// full or file too large DiskFull, no medium NotReady, no such device InvalidDrive, I/O
/// error GeneralFailure, ... An errno the table does not know is AccessDenied; 0 is None.
DosError dosErrorFromErrno(int errnoValue);

/// The same for the errno of the calling thread.
DosError dosErrorFromLastErrno();

/// The DOS error for what a device reported: a host name that is no regular file is
/// AccessDenied, a host failure as its errno says.
DosError dosErrorOf(DeviceError e);

/// @}
}  // namespace torvane::platform
