#include "torvane/platform/machine/interrupt_hook.hpp"

#include <utility>

namespace torvane::platform {

InterruptHook::InterruptHook(MachineCore& m, std::uint8_t n, Handler handler)
    : machine_(m), n_(n), previous_(m.vector(n)) {
  const FarPtr previous = previous_;
  MachineCore* core = &m;
  entry_ = m.installService([core, previous, handler = std::move(handler)](Machine&, Registers& r) {
    handler(r, [core, previous](Registers& regs) { core->callHandler(previous, regs); });
  });
  m.setVector(n, entry_);
}

InterruptHook::~InterruptHook() {
  if (machine_.vector(n_) == entry_) {
    machine_.setVector(n_, previous_);
    machine_.replaceService(entry_, {});
    return;
  }
  // A later hook stands over this one: its entry only hands each call on from now on.
  const FarPtr previous = previous_;
  MachineCore* core = &machine_;
  machine_.replaceService(entry_, [core, previous](Machine&, Registers& r) {
    core->callHandler(previous, r);
  });
}

}  // namespace torvane::platform
