#include "torvane/platform/machine.hpp"
#include "torvane/platform/services_internal.hpp"

namespace torvane::platform {

// Print screen, interrupt 05h.
void printScreenService(Machine&, Registers&) {}

}  // namespace torvane::platform
