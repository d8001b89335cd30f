#pragma once
/// \file
/// \ingroup machine
/// The core of the emulated PC, the floor every other part stands on: memory with the
/// interrupt vector table, the services that vectors point at and their dispatch, the idle
/// wait's arming, the module state of the toolkit, the options it was made with and the
/// host back end it runs on. It knows nothing of the devices, the BIOS or the DOS; the
/// whole machine (devices/machine.hpp) is this core with its devices.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "torvane/platform/machine/host.hpp"
#include "torvane/platform/machine/machine_options.hpp"
#include "torvane/platform/machine/memory.hpp"
#include "torvane/platform/machine/module_state.hpp"
#include "torvane/platform/machine/registers.hpp"

namespace torvane::platform {
/// \addtogroup machine
/// @{

class Machine;
/// A service: what runs when an interrupt's vector points at its entry.
using Service = std::function<void(Machine&, Registers&)>;

/// The core of the emulated PC (see above).
class MachineCore {
 public:
  /// Where the services' entry stubs and the bare IRET live in the "ROM".
  static constexpr std::uint16_t kRomSegment = 0xF000;
  static constexpr std::uint16_t kIretOffset = 0xFF53;  ///< where the bare IRET is
  static constexpr std::uint8_t kIret = 0xCF;  ///< the IRET instruction's byte

  MachineCore(const MachineCore&) = delete;
  MachineCore& operator=(const MachineCore&) = delete;

  /// The megabyte of memory, the vector table at its start.
  Memory memory;
  /// The state the toolkit's modules keep on this machine.
  ModuleStates modules;

  /// The host back end the machine runs on.
  Host& host() { return *host_; }
  /// The options the machine was made with.
  const MachineOptions& options() const { return options_; }
  /// The host's clocks now.
  Instant now() { return host_->now(); }

  /// Runs software interrupt n: looks vector n up in the table and runs the service it
  /// points at. A vector that points at an IRET byte, or at nothing known, does nothing.
  void interrupt(std::uint8_t n, Registers& r);

  /// Runs the handler at `target` as an interrupt whose vector points there would: an IRET
  /// byte, or an address that holds no service, does nothing.
  void callHandler(FarPtr target, Registers& r);

  /// Where vector n points.
  FarPtr vector(std::uint8_t n) const;
  /// Points vector n at `target`, its four bytes in one write.
  void setVector(std::uint8_t n, FarPtr target);
  /// Places a service in the ROM and returns its entry point (its first byte is not IRET).
  FarPtr installService(Service service);
  /// What the entry point of an installed service runs from now on; an empty `service`
  /// removes it, and the entry then does nothing. Not from inside that service's own call.
  void replaceService(FarPtr entry, Service service);
  /// The bare IRET: a vector that points here does nothing.
  FarPtr iretStub() const { return {kRomSegment, kIretOffset}; }

  /// The idle wait: the next interrupt 28h blocks until input or this deadline (monotonic
  /// ms; none: until input). Every later interrupt 28h only looks, unless armed again.
  void armIdle(std::optional<std::int64_t> deadline_ms);
  /// The deadline of the idle wait that is due (see armIdle), which disarms it; when none was
  /// armed, now, so that the wait only looks.
  std::optional<std::int64_t> takeIdleDeadline();

 protected:
  // Every vector points at the bare IRET until services are installed. `self` is the
  // whole machine this core belongs to: the machine services are handed.
  /// Every vector points at the bare IRET until services are installed. `self` is the
  /// whole machine this core belongs to: the machine services are handed.
  MachineCore(Machine& self, Host& host, MachineOptions options);
  ~MachineCore() = default;

 private:
  Machine& self_;
  Host* host_;
  MachineOptions options_;
  // By the slot number of their entry stub; a service that installs another while it runs
  // is not moved by the growth.
  std::deque<Service> services_;
  // Entry stubs are 16 bytes apart in the ROM segment, the first at kFirstStub; each
  // paragraph of that segment has a slot number, the stubs' from 0 on (none elsewhere).
  static constexpr std::uint16_t kFirstStub = 0xE000;
  static std::optional<std::size_t> slotAt(std::uint32_t linear);
  std::uint16_t nextStub_ = kFirstStub;
  bool idleArmed_ = false;
  std::optional<std::int64_t> idleDeadline_;
};

/// Points vector n somewhere else and puts the previous four bytes back when destroyed.
class VectorGuard {
 public:
  /// Points vector n of `m` at `target`.
  VectorGuard(MachineCore& m, std::uint8_t n, FarPtr target);
  ~VectorGuard();
  VectorGuard(const VectorGuard&) = delete;
  VectorGuard& operator=(const VectorGuard&) = delete;

 private:
  MachineCore& machine_;
  std::uint8_t n_;
  FarPtr previous_;
};

/// @}
}  // namespace torvane::platform
