#pragma once
// What a device reports when it cannot do what it was asked, in its own words; the DOS
// turns them into its error codes (dosErrorOf, dos/dos_errors.hpp).
#include <cstdint>

namespace torvane::platform {

struct [[nodiscard]] DeviceError {
  enum class Kind : std::uint8_t {
    None,
    NotAFile,  // the host name is no regular file: a folder, a device, a FIFO, ...
    Host,      // the host refused or failed; `hostErrno` says how
  };
  Kind kind = Kind::None;
  int hostErrno = 0;
  bool operator==(const DeviceError&) const = default;
};

inline constexpr bool failed(DeviceError e) { return e.kind != DeviceError::Kind::None; }
inline constexpr DeviceError hostError(int errnoValue) {
  return {DeviceError::Kind::Host, errnoValue};
}

}  // namespace torvane::platform
