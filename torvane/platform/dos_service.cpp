#include "torvane/platform/machine.hpp"
#include "torvane/platform/services_internal.hpp"

namespace torvane::platform {

// DOS services, interrupt 21h: function number in AH.
void dosService(Machine&, Registers& r) {
  switch (r.ah()) {
    default: return;  // unknown: no change
  }
}

}  // namespace torvane::platform
