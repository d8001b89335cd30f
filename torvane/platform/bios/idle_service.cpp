#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/bios/bios_services_internal.hpp"

namespace torvane::platform {

// DOS idle interrupt 28h: lets the host show the screen and wait for input or the deadline
// the caller armed. While a floppy image holds writes not yet durable, the wait ends no
// later than when they fall due, and they are synced then (the caller's loop waits on);
// with nothing to sync, the wait is the caller's alone.
void idleService(Machine& m, Registers&) {
  std::optional<std::int64_t> deadline = m.takeIdleDeadline();
  if (const auto due = m.floppies.syncIdle(m.now().monotonic_ms)) {
    if (!deadline || *due < *deadline) deadline = due;
  }
  m.host().idle(m, deadline);
  (void)m.floppies.syncIdle(m.now().monotonic_ms);
}

}  // namespace torvane::platform
