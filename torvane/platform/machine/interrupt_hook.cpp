#include "torvane/platform/machine/interrupt_hook.hpp"

#include <utility>

namespace torvane::platform {

InterruptHook::InterruptHook(Machine& m, std::uint8_t n, Handler handler)
    : machine_(m), n_(n), previous_(m.vector(n)) {
  const FarPtr previous = previous_;
  entry_ = m.installService([previous, handler = std::move(handler)](Machine& mm, Registers& r) {
    handler(r, [&mm, previous](Registers& regs) { mm.callHandler(previous, regs); });
  });
  m.setVector(n, entry_);
}

InterruptHook::~InterruptHook() {
  if (machine_.vector(n_) == entry_) {
    machine_.setVector(n_, previous_);
    machine_.replaceService(entry_, {});
    return;
  }
  const FarPtr previous = previous_;
  machine_.replaceService(entry_,
                          [previous](Machine& mm, Registers& r) { mm.callHandler(previous, r); });
}

}  // namespace torvane::platform
