#pragma once
// Error codes shown by number in test failures.
#include <ostream>

#include "torvane/console/errors.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
inline std::ostream& operator<<(std::ostream& os, DosError e) {
  return os << "DosError " << static_cast<int>(e);
}
}  // namespace torvane::platform

namespace torvane::console {
inline std::ostream& operator<<(std::ostream& os, RunError e) {
  return os << "RunError " << number(e);
}
}  // namespace torvane::console
