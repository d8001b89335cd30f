#include "torvane/platform/machine/machine.hpp"
#include "torvane/platform/machine/services_internal.hpp"

namespace torvane::platform {

// DOS idle interrupt 28h: lets the host show the screen and wait for input or the deadline
// the caller armed.
void idleService(Machine& m, Registers&) { m.host().idle(m, m.takeIdleDeadline()); }

}  // namespace torvane::platform
