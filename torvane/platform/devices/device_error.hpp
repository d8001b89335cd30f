#pragma once
/// \file
/// \ingroup machine
/// What a device reports when it cannot do what it was asked, in its own words; the DOS
/// turns them into its error codes (dosErrorOf, dos/dos_errors.hpp).
#include <cstdint>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// A device's answer: nothing went wrong (None), a host name is no regular file, or the
/// host failed with an errno.
struct [[nodiscard]] DeviceError {
  /// What went wrong.
  enum class Kind : std::uint8_t {
    None,
    NotAFile,  ///< the host name is no regular file: a folder, a device, a FIFO, ...
    Host,      ///< the host refused or failed; `hostErrno` says how
  };
  /// What went wrong; None when nothing did.
  Kind kind = Kind::None;
  /// The host's errno, for Host.
  int hostErrno = 0;
  /// Equal when kind and errno are.
  bool operator==(const DeviceError&) const = default;
};

/// True unless `e` is None.
inline constexpr bool failed(DeviceError e) { return e.kind != DeviceError::Kind::None; }
/// A host failure with errno `errnoValue`.
inline constexpr DeviceError hostError(int errnoValue) {
  return {DeviceError::Kind::Host, errnoValue};
}

/// @}
}  // namespace torvane::platform
