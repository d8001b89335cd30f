#pragma once
// Error codes shown by number in test failures, and DOS errors compared with the run-time
// error number they stand for, so that a test can say `EXPECT_EQ(fs.open(...), 53)`.
#include <ostream>
#include <string>

#include "torvane/console/errors.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
inline std::ostream& operator<<(std::ostream& os, DosError e) {
  return os << "DosError " << static_cast<int>(e) << " (run-time error "
            << console::number(console::runErrorFromDos(e)) << ")";
}
inline bool operator==(DosError e, int runtimeNumber) {
  return console::number(console::runErrorFromDos(e)) == runtimeNumber;
}
// What a device reported, compared as the DOS error it stands for.
inline bool operator==(DeviceError e, int runtimeNumber) { return dosErrorOf(e) == runtimeNumber; }
inline bool operator==(DeviceError e, DosError d) { return dosErrorOf(e) == d; }
inline std::ostream& operator<<(std::ostream& os, DeviceError e) { return os << dosErrorOf(e); }
// The run-time error number of a DOS error, as text.
inline std::string to_string(DosError e) {
  return std::to_string(console::number(console::runErrorFromDos(e)));
}
}  // namespace torvane::platform

namespace torvane::console {
inline std::ostream& operator<<(std::ostream& os, RunError e) {
  return os << "RunError " << number(e);
}
}  // namespace torvane::console
