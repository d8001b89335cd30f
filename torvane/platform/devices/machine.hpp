#pragma once
/// \file
/// \ingroup machine
/// The emulated PC: its core (memory with the interrupt vector table, services, module
/// state, the host back end: machine/machine_core.hpp) and the devices behind the
/// services: video, keyboard, mouse, floppy drives, random source. A machine starts with
/// every vector at a bare IRET; the standard BIOS and DOS services are put in by
/// installStandardServices (dos/standard_services.hpp), which the back ends call.
#include <cstdint>
#include <span>

#include "torvane/platform/devices/floppy_drives.hpp"
#include "torvane/platform/devices/keyboard.hpp"
#include "torvane/platform/devices/mouse_driver.hpp"
#include "torvane/platform/devices/random.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/machine/machine_core.hpp"

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The whole emulated PC: the core and its devices (see above).
class Machine : public MachineCore {
 public:
  /// The devices as the options say (screen lines, a mouse attached); throws
  /// std::invalid_argument for a screen that is neither 25 nor 43 lines.
  Machine(Host& host, MachineOptions options = {});
  ~Machine();

  /// The video adapter's state.
  Video video;
  /// The keyboard buffer and shift flags.
  Keyboard keyboard;
  /// The mouse driver and its mouse.
  MouseDriver mouse;
  /// Floppy drives A: and B:.
  FloppyDrives floppies;
  /// The random source.
  Random random;

  ///@{
  /// The text page in video memory: room for Video::kMaxRows rows of Video::kRowBytes
  /// bytes, a character and its attribute per cell, row by row.
  std::span<std::uint8_t> pageCells() { return {videoCells(), kPageBytes}; }
  std::span<const std::uint8_t> pageCells() const { return {videoCells(), kPageBytes}; }
  ///@}
  ///@{
  /// The rows on the screen: the first video.rows rows of the page.
  std::span<std::uint8_t> visibleCells() { return pageCells().first(visibleBytes()); }
  std::span<const std::uint8_t> visibleCells() const { return pageCells().first(visibleBytes()); }
  ///@}
  ///@{
  /// Where the page starts, for code that has not moved to the spans above.
  std::uint8_t* videoCells() { return memory.data() + Memory::linear(video.segment(), 0); }
  const std::uint8_t* videoCells() const {
    return memory.data() + Memory::linear(video.segment(), 0);
  }
  ///@}
  /// Tells the host that the screen's mode or lines changed.
  void screenGeometryChanged() { host().screenGeometryChanged(*this); }

 private:
  static constexpr std::size_t kPageBytes = std::size_t{Video::kMaxRows} * Video::kRowBytes;
  std::size_t visibleBytes() const {
    return static_cast<std::size_t>(video.rows) * std::size_t{Video::kRowBytes};
  }
};

/// The one current machine: the one the console and toolkit operations work on, as a
/// program that calls `printText` means the PC it runs on. The back ends make their
/// machine current for their lifetime (runProgram's terminal session, a Headless); without
/// one, the program ends with a message that says how to make one.
Machine& pc();
/// True while a machine is current.
bool hasMachine();

/// Makes a machine current for its lifetime; the previous one comes back afterwards.
class CurrentMachine {
 public:
  /// Makes `m` the current machine.
  explicit CurrentMachine(Machine& m);
  ~CurrentMachine();
  CurrentMachine(const CurrentMachine&) = delete;
  CurrentMachine& operator=(const CurrentMachine&) = delete;

 private:
  Machine* previous_;
};

/// @}
}  // namespace torvane::platform
