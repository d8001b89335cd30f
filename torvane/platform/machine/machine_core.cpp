/*
 * Dispatches software interrupts through a vector table held in emulated memory. A vector's target
 * becomes a linear address, the address a slot number, and the slot the service to run. Installing
 * takes the same route from address to slot, so a stub and its service stay matched without a
 * separate map. The idle deadline is armed beforehand and taken once.
 */
#include "torvane/platform/machine/machine_core.hpp"

namespace torvane::platform {

// Only keeps the reference to `self` and calls nothing on it, since the whole machine is still
// being built around this core.
MachineCore::MachineCore(Machine& self, Host& host, MachineOptions options)
    : self_(self), host_(&host), options_(std::move(options)) {
  memory.setByte(kRomSegment, kIretOffset, kIret);
  for (int n = 0; n < 256; ++n) setVector(static_cast<std::uint8_t>(n), iretStub());
}

void MachineCore::interrupt(std::uint8_t n, Registers& r) { callHandler(vector(n), r); }

std::optional<std::size_t> MachineCore::slotAt(std::uint32_t linear) {
  constexpr std::uint32_t kRomBase = std::uint32_t{kRomSegment} << 4;
  if (linear < kRomBase || (linear & 0xF) != 0) return std::nullopt;
  const auto offset = static_cast<std::uint16_t>(linear - kRomBase);
  // F000:E010 gives E010h - E000h = 10h, slot 1. An offset below the first stub wraps to a high
  // number: DFF0h gives FFF0h, slot 4095, which callHandler turns away while the deque is shorter.
  return static_cast<std::uint16_t>(offset - kFirstStub) >> 4;
}

void MachineCore::callHandler(FarPtr target, Registers& r) {
  const auto at = Memory::linear(target);
  if (memory.data()[at] == kIret) return;
  const auto slot = slotAt(at);
  if (!slot || *slot >= services_.size() || !services_[*slot]) return;
  services_[*slot](self_, r);
}

void MachineCore::replaceService(FarPtr entry, Service service) {
  const auto slot = slotAt(Memory::linear(entry));
  if (!slot) return;
  if (*slot >= services_.size()) {
    // Removing a service that was never stored must not grow the deque.
    if (!service) return;
    services_.resize(*slot + 1);
  }
  services_[*slot] = std::move(service);
}

FarPtr MachineCore::vector(std::uint8_t n) const {
  const auto base = static_cast<std::uint16_t>(n * 4);
  return {memory.word(0, static_cast<std::uint16_t>(base + 2)), memory.word(0, base)};
}

void MachineCore::setVector(std::uint8_t n, FarPtr target) {
  // The four bytes are written as one block, so no service sees half a vector.
  const char bytes[4] = {static_cast<char>(target.offset & 0xFF),
                         static_cast<char>(target.offset >> 8),
                         static_cast<char>(target.segment & 0xFF),
                         static_cast<char>(target.segment >> 8)};
  memory.write(0, static_cast<std::uint16_t>(n * 4), bytes, 4);
}

FarPtr MachineCore::installService(Service service) {
  const FarPtr entry{kRomSegment, nextStub_};
  nextStub_ = static_cast<std::uint16_t>(nextStub_ + 16);
  memory.setByte(entry.segment, entry.offset, 0xFB);  // STI: the stub's first byte
  memory.setByte(entry.segment, static_cast<std::uint16_t>(entry.offset + 1), kIret);
  replaceService(entry, std::move(service));
  return entry;
}

void MachineCore::armIdle(std::optional<std::int64_t> deadline_ms) {
  idleArmed_ = true;
  idleDeadline_ = deadline_ms;
}

std::optional<std::int64_t> MachineCore::takeIdleDeadline() {
  if (!idleArmed_) return now().monotonic_ms;  // not armed: only look
  idleArmed_ = false;
  // Empty when armed without a deadline: the wait then ends on input only.
  return idleDeadline_;
}

VectorGuard::VectorGuard(MachineCore& m, std::uint8_t n, FarPtr target)
    : machine_(m), n_(n), previous_(m.vector(n)) {
  m.setVector(n, target);
}
// Restores without looking at the current vector, so guards on the same vector must end in the
// reverse order of their making.
VectorGuard::~VectorGuard() { machine_.setVector(n_, previous_); }

}  // namespace torvane::platform
