#pragma once
/// \file
/// \ingroup machine
/// Hooking a software interrupt, as a DOS program that watches a service does: the hook
/// runs first and hands the call on to the handler that was there before.
#include <cstdint>
#include <functional>

#include "torvane/platform/machine/machine_core.hpp"

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// For its lifetime, interrupt n runs `handler`. The handler gets the registers and
/// `previous`, which runs the handler vector n pointed at before the hook (a service,
/// another hook, or an IRET that does nothing); it may call it before, after or instead of
/// its own work, change the registers, or not call it at all.
///
/// \code
///   InterruptHook watch(pc.machine(), 0x21, [&](Registers& r, const auto& previous) {
///     calls.push_back(r.ah());   // see every DOS call ...
///     previous(r);               // ... and let DOS do its work as before
///   });
/// \endcode
///
/// Destroyed, the hook puts the previous vector back. If a later hook (or any other vector
/// change) has been put over it meanwhile, the vector stays as it is and this hook's entry
/// only hands each call on from then on, so that the later hook's chain stays whole. The
/// handler must not raise interrupt n itself (that runs the hook again), and the hook is
/// not destroyed from inside its own handler.
class InterruptHook {
 public:
  /// Runs the handler that was there before the hook.
  using Previous = std::function<void(Registers&)>;
  /// The hook's own handler.
  using Handler = std::function<void(Registers&, const Previous& previous)>;

  /// Points vector n of `m` at `handler` (see above).
  InterruptHook(MachineCore& m, std::uint8_t n, Handler handler);
  ~InterruptHook();
  InterruptHook(const InterruptHook&) = delete;
  InterruptHook& operator=(const InterruptHook&) = delete;

  FarPtr entry() const { return entry_; }        ///< where vector n points while hooked
  FarPtr previous() const { return previous_; }  ///< where it pointed before

 private:
  MachineCore& machine_;
  std::uint8_t n_;
  FarPtr previous_;
  FarPtr entry_;
};

/// @}
}  // namespace torvane::platform
