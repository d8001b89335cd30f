#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/bios/bios_services_internal.hpp"

namespace torvane::platform {

// Mouse driver, interrupt 33h: function number in AX.
void mouseService(Machine& m, Registers& r) { m.mouse.call(r); }

}  // namespace torvane::platform
