#pragma once
/// \file
/// \ingroup machine
/// The host back end: what the emulated PC needs from the real machine. Every member has a
/// do-nothing default, so a back end overrides only what it offers.
#include <cstdint>
#include <optional>

namespace torvane::platform {
/// \addtogroup machine
/// @{

class Machine;

/// A reading of the clocks: a monotonic millisecond count for deadlines and the local time
/// of day in seconds since midnight.
struct Instant {
  /// Milliseconds of a clock that never goes back.
  std::int64_t monotonic_ms = 0;
  /// The local time of day.
  double secondsSinceMidnight = 0.0;
};

/// The host back end (see above).
class Host {
 public:
  virtual ~Host() = default;

  /// Called once when the machine is built, before any program code runs.
  virtual void attach(Machine&) {}
  /// The clocks; the default reads the real ones.
  virtual Instant now();
  /// Shows what changed on the screen, then waits until input arrives (and feeds it into
  /// the machine's devices) or until the monotonic clock reaches deadline_ms. Without a
  /// deadline it waits for input only. A deadline in the past returns after one look.
  virtual void idle(Machine&, std::optional<std::int64_t> /*deadline_ms*/) {}
  /// Feeds input that has already arrived into the machine's devices, without waiting. The
  /// keyboard service calls it before it looks at the key buffer, so that a key typed
  /// ahead is there at the first look, not only after the next idle wait.
  virtual void poll(Machine&) {}
  /// The screen's geometry (mode or number of lines) changed.
  virtual void screenGeometryChanged(Machine&) {}
  /// Throws StopSignal (unwind.hpp) when the program was asked to stop since the last wait
  /// (Ctrl+C, a signal); never waits, and costs next to nothing when nothing came. A long
  /// command calls it between its steps, so that a Ctrl+C stops it there.
  virtual void checkStop(Machine&) {}
  /// The program took a stop and goes on (the interpreter stopped one command with a
  /// Ctrl+C): a later request to stop counts as a first one again.
  virtual void stopHandled(Machine&) {}
};

/// The real clocks.
Instant realNow();
/// The monotonic clock of realNow() alone, without the local time of day: what the idle
/// loop of a back end needs for its deadlines.
std::int64_t realMonotonic_ms();

/// @}
}  // namespace torvane::platform
