#pragma once
// The emulated PC: memory with the interrupt vector table and video memory, the devices
// behind the BIOS, DOS and mouse services, and the host back end it runs on.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>

#include "torvane/platform/bios/floppy_drives.hpp"
#include "torvane/platform/bios/keyboard.hpp"
#include "torvane/platform/bios/video.hpp"
#include "torvane/platform/machine/host.hpp"
#include "torvane/platform/machine/memory.hpp"
#include "torvane/platform/machine/module_state.hpp"
#include "torvane/platform/machine/random.hpp"
#include "torvane/platform/machine/registers.hpp"
#include "torvane/platform/mouse/mouse_driver.hpp"

namespace torvane::platform {

class Machine;
using Service = std::function<void(Machine&, Registers&)>;

struct MachineOptions {
  // How interrupt 33h looks to programs: a working driver, no driver (null vector), or a
  // vector that points at a bare IRET.
  enum class MouseVector { Driver, Null, Iret };
  MouseVector mouseVector = MouseVector::Driver;
  bool mouseAttached = true;  // a driver without a mouse answers reset with AX = 0
  // The DOS version the machine reports (interrupt 21h function 30h, the `ver` command).
  std::uint8_t dosMajor = 6;
  std::uint8_t dosMinor = 0;
  // Text lines when the machine starts: 25, or 43 as after the 8x8 font was loaded.
  int screenRows = 25;
};

class Machine {
 public:
  // Where the services' entry stubs and the bare IRET live in the "ROM".
  static constexpr std::uint16_t kRomSegment = 0xF000;
  static constexpr std::uint16_t kIretOffset = 0xFF53;
  static constexpr std::uint8_t kIret = 0xCF;

  Machine(Host& host, MachineOptions options = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  Memory memory;
  Video video;
  Keyboard keyboard;
  MouseDriver mouse;
  FloppyDrives floppies;
  Random random;
  ModuleStates modules;

  Host& host() { return *host_; }
  const MachineOptions& options() const { return options_; }
  Instant now() { return host_->now(); }

  // Runs software interrupt n: looks vector n up in the table and runs the service it
  // points at. A vector that points at an IRET byte, or at nothing known, does nothing.
  void interrupt(std::uint8_t n, Registers& r);

  // Runs the handler at `target` as an interrupt whose vector points there would: an IRET
  // byte, or an address that holds no service, does nothing.
  void callHandler(FarPtr target, Registers& r);

  FarPtr vector(std::uint8_t n) const;
  void setVector(std::uint8_t n, FarPtr target);
  // Places a service in the ROM and returns its entry point (its first byte is not IRET).
  FarPtr installService(Service service);
  // What the entry point of an installed service runs from now on; an empty `service`
  // removes it, and the entry then does nothing. Not from inside that service's own call.
  void replaceService(FarPtr entry, Service service);
  FarPtr iretStub() const { return {kRomSegment, kIretOffset}; }

  // The idle wait: the next interrupt 28h blocks until input or this deadline (monotonic
  // ms; none: until input). Every later interrupt 28h only looks, unless armed again.
  void armIdle(std::optional<std::int64_t> deadline_ms);
  std::optional<std::int64_t> takeIdleDeadline();

  // The text page in video memory: room for Video::kMaxRows rows of Video::kRowBytes
  // bytes, a character and its attribute per cell, row by row.
  std::span<std::uint8_t> pageCells() { return {videoCells(), kPageBytes}; }
  std::span<const std::uint8_t> pageCells() const { return {videoCells(), kPageBytes}; }
  // The rows on the screen: the first video.rows rows of the page.
  std::span<std::uint8_t> visibleCells() { return pageCells().first(visibleBytes()); }
  std::span<const std::uint8_t> visibleCells() const { return pageCells().first(visibleBytes()); }
  // Where the page starts, for code that has not moved to the spans above.
  std::uint8_t* videoCells() { return memory.data() + Memory::linear(video.segment(), 0); }
  const std::uint8_t* videoCells() const {
    return memory.data() + Memory::linear(video.segment(), 0);
  }
  void screenGeometryChanged() { host_->screenGeometryChanged(*this); }

 private:
  static constexpr std::size_t kPageBytes = std::size_t{Video::kMaxRows} * Video::kRowBytes;
  std::size_t visibleBytes() const {
    return static_cast<std::size_t>(video.rows) * std::size_t{Video::kRowBytes};
  }

  Host* host_;
  MachineOptions options_;
  std::unordered_map<std::uint32_t, Service> services_;
  std::uint16_t nextStub_ = 0xE000;
  bool idleArmed_ = false;
  std::optional<std::int64_t> idleDeadline_;
};

// The machine the console and toolkit operations work on. Without one, the program ends
// with a message that says how to make one (runProgram, Headless).
Machine& pc();
bool hasMachine();

// Makes a machine current for its lifetime; the previous one comes back afterwards.
class CurrentMachine {
 public:
  explicit CurrentMachine(Machine& m);
  ~CurrentMachine();
  CurrentMachine(const CurrentMachine&) = delete;
  CurrentMachine& operator=(const CurrentMachine&) = delete;

 private:
  Machine* previous_;
};

// Points vector n somewhere else and puts the previous four bytes back when destroyed.
class VectorGuard {
 public:
  VectorGuard(Machine& m, std::uint8_t n, FarPtr target);
  ~VectorGuard();
  VectorGuard(const VectorGuard&) = delete;
  VectorGuard& operator=(const VectorGuard&) = delete;

 private:
  Machine& machine_;
  std::uint8_t n_;
  FarPtr previous_;
};

}  // namespace torvane::platform
