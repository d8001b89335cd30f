/*
 * Builds an emulated PC and routes its software interrupts to C++ functions. An interrupt reads
 * its vector from the table in emulated memory, and the linear address found there is the key
 * under which a service was stored when its stub was placed, so rewriting a vector redirects the
 * call. The idle deadline is armed first and consumed by one later wait. One process-wide pointer
 * says which machine pc() returns; scoped guards set and restore it, and others do the same for
 * single vectors.
 */
#include "torvane/platform/machine/machine.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "torvane/platform/machine/services_internal.hpp"

namespace torvane::platform {

namespace {
Machine* gCurrent = nullptr;
}

Machine::Machine(Host& host, MachineOptions options) : host_(&host), options_(options) {
  memory.setByte(kRomSegment, kIretOffset, kIret);
  for (int n = 0; n < 256; ++n) setVector(static_cast<std::uint8_t>(n), iretStub());
  setVector(0x05, installService(printScreenService));
  setVector(0x10, installService(videoService));
  setVector(0x13, installService(diskService));
  setVector(0x16, installService(keyboardService));
  setVector(0x21, installService(dosService));
  setVector(0x28, installService(idleService));
  switch (options.mouseVector) {
    case MachineOptions::MouseVector::Driver: setVector(0x33, installService(mouseService)); break;
    // A null vector leads to linear address 0, the table's own first byte. At this point that is
    // 53h, the low offset byte of vector 0, so callHandler sees no IRET, finds no service there
    // and returns.
    case MachineOptions::MouseVector::Null: setVector(0x33, FarPtr{}); break;
    case MachineOptions::MouseVector::Iret: setVector(0x33, iretStub()); break;
  }
  mouse.setAttached(options.mouseAttached);
  if (options.screenRows != Video::kRows && options.screenRows != Video::kTallRows) {
    throw std::invalid_argument("a machine's screen has 25 or 43 lines, not " +
                                std::to_string(options.screenRows));
  }
  video.rows = options.screenRows;
  mouse.setScreenRows(options.screenRows);
  // A blank light-grey-on-black screen, as after the BIOS sets mode 3.
  const auto cells = pageCells();
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = 0x20;
    cells[i + 1] = 0x07;
  }
  // Comes last, so that the host is handed a machine whose vectors, rows and blank page are
  // already set; options refused above never reach it.
  host_->attach(*this);
}

Machine::~Machine() {
  if (gCurrent == this) gCurrent = nullptr;
}

void Machine::interrupt(std::uint8_t n, Registers& r) { callHandler(vector(n), r); }

void Machine::callHandler(FarPtr target, Registers& r) {
  const auto at = Memory::linear(target);
  if (memory.data()[at] == kIret) return;
  const auto it = services_.find(at);
  if (it == services_.end()) return;
  it->second(*this, r);
}

void Machine::replaceService(FarPtr entry, Service service) {
  const auto at = Memory::linear(entry);
  if (!service) {
    services_.erase(at);
    return;
  }
  services_[at] = std::move(service);
}

FarPtr Machine::vector(std::uint8_t n) const {
  // Vector 21h lies at 84h: its offset word at 84h, its segment word at 86h.
  const auto base = static_cast<std::uint16_t>(n * 4);
  return {memory.word(0, static_cast<std::uint16_t>(base + 2)), memory.word(0, base)};
}

void Machine::setVector(std::uint8_t n, FarPtr target) {
  // The four bytes are written as one block, so no service sees half a vector.
  const char bytes[4] = {static_cast<char>(target.offset & 0xFF),
                         static_cast<char>(target.offset >> 8),
                         static_cast<char>(target.segment & 0xFF),
                         static_cast<char>(target.segment >> 8)};
  memory.write(0, static_cast<std::uint16_t>(n * 4), bytes, 4);
}

FarPtr Machine::installService(Service service) {
  // Stubs lie 16 bytes apart, F000:E000 and then F000:E010, so each has a linear address of its
  // own to serve as its key.
  const FarPtr entry{kRomSegment, nextStub_};
  nextStub_ = static_cast<std::uint16_t>(nextStub_ + 16);
  memory.setByte(entry.segment, entry.offset, 0xFB);  // STI: the stub's first byte
  memory.setByte(entry.segment, static_cast<std::uint16_t>(entry.offset + 1), kIret);
  services_[Memory::linear(entry)] = std::move(service);
  return entry;
}

void Machine::armIdle(std::optional<std::int64_t> deadline_ms) {
  idleArmed_ = true;
  idleDeadline_ = deadline_ms;
}

std::optional<std::int64_t> Machine::takeIdleDeadline() {
  if (!idleArmed_) return now().monotonic_ms;  // not armed: only look
  // The deadline serves one wait. An empty result means armed without a deadline, so the host
  // waits for input alone.
  idleArmed_ = false;
  return idleDeadline_;
}

namespace {
// A toolkit operation with no machine to work on is a mistake of the calling program: say
// how to make one, and end.
[[noreturn]] void noMachine() {
  static constexpr char kMessage[] =
      "no emulated machine: make one before the first toolkit call, with "
      "torvane::console::runProgram(body) for a program on the terminal, or a "
      "torvane::platform::Headless for tests and scripts\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::exit(EXIT_FAILURE);
}
}  // namespace

Machine& pc() {
  if (gCurrent == nullptr) noMachine();
  return *gCurrent;
}
bool hasMachine() { return gCurrent != nullptr; }

// Guards nest: each remembers the machine that was current before it, so they must end in the
// reverse order of their making.
CurrentMachine::CurrentMachine(Machine& m) : previous_(gCurrent) { gCurrent = &m; }
CurrentMachine::~CurrentMachine() { gCurrent = previous_; }

VectorGuard::VectorGuard(Machine& m, std::uint8_t n, FarPtr target)
    : machine_(m), n_(n), previous_(m.vector(n)) {
  m.setVector(n, target);
}
// Puts the old vector back whatever the vector points at by now, so a change made meanwhile does
// not outlast the guard.
VectorGuard::~VectorGuard() { machine_.setVector(n_, previous_); }

}  // namespace torvane::platform
