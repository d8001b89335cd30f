#pragma once
// Internal to the terminal back end, not installed: programs reach it through runProgram.
// The terminal back end: the emulated PC on a real terminal. The screen is drawn from
// video memory whenever the program waits; keys, mouse reports, focus changes and pasted
// text are decoded into the machine's devices. The terminal is given back on every way
// out (see terminal_guard.hpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "torvane/platform/machine/host.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/machine/unwind.hpp"
#include "torvane/platform/ansi/held_input.hpp"
#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/renderer.hpp"

namespace torvane::platform {

struct TerminalOptions {
  MachineOptions machine;
  // Held mouse buttons are let go when no mouse report came for this long, so that a
  // release the terminal never sent (another window took it) cannot leave one stuck.
  std::int64_t mouseRelease_ms = 10'000;
  // Shift, Ctrl and Alt as the last key or click showed them are cleared after this long:
  // a terminal never says when a modifier is let go.
  std::int64_t modifierHold_ms = 1'000;
  // The mouse driver's text pointer is drawn over the cell under the mouse while the
  // driver shows it, and the terminal is asked for motion reports meanwhile. False leaves
  // the terminal's own pointer alone (the programs' --no-pointer).
  bool pointer = true;
};

// The idle wait throws StopSignal (unwind.hpp) when the program must end; after the
// terminal is given back it ends by the signal (terminal_guard::dieBySignal).

// What a terminal of this type offers the renderer, from its terminfo entry.
TerminalFeatures terminalFeatures(const std::string& term);
// What the back end takes for a terminal of this type: the built-in key strings and
// features of a type it knows (ansi/terminal_types.hpp), else its terminfo entry's.
KeyStrings keyStringsOf(const std::string& term);
TerminalFeatures featuresOf(const std::string& term);

// Whether a terminal of this type can be driven: set, not "dumb" or "unknown", a plain
// name, and known to the terminfo database. False with a one-line reason otherwise.
bool usableTerminalType(const char* term, std::string& whyNot);

class TerminalHost final : public Host {
 public:
  TerminalHost(int inFd, int outFd, const std::string& term, bool linuxConsole,
               const TerminalOptions& options = {});

  // Draws what changed, then waits in poll() on the terminal and the wake-up pipe until
  // input arrives (decoded and delivered into the machine), held buttons or modifiers
  // are let go by time, or deadline_ms passes. Takes no CPU while it waits; without a
  // deadline it wakes for nothing but input. Throws StopSignal when the program must end.
  void idle(Machine& m, std::optional<std::int64_t> deadline_ms) override;
  void screenGeometryChanged(Machine&) override { renderer_.invalidate(); }
  void checkStop(Machine& m) override;
  void stopHandled(Machine&) override;

  // Brings the terminal up to date with video memory now: one write().
  void flush(Machine& m);
  std::uint64_t bytesWritten() const { return bytesWritten_; }
  // The terminal has been given back for good: draw nothing, and do not take it again
  // when the program is resumed.
  void giveBack() { givenBack_ = true; }

 private:
  void readSize();
  void handleSignals(Machine& m);
  bool readInput(std::int64_t now_ms);
  bool deliverDecoded(Machine& m, std::int64_t now_ms);
  // The pointer to draw: none unless the option allows it, a driver is there, its counter
  // shows the pointer and the terminal has reported the mouse at least once.
  std::optional<TextPointer> pointer(const Machine& m) const;

  int in_, out_;
  HeldInput held_;
  bool pointerWanted_;
  bool motionReports_ = false;  // any-motion tracking (1003) is on
  KeyDecoder decoder_;
  Renderer renderer_;
  std::string frame_;
  int cols_ = 80, rows_ = 25;
  std::uint64_t bytesWritten_ = 0;
  bool givenBack_ = false;
  std::int64_t decoderTick_ms_ = 0;
};

class TerminalSession {
 public:
  // Opens the controlling terminal (stdin and stdout must be ttys and TERM usable).
  // On failure returns nullptr with a one-line reason in `whyNot` and writes nothing
  // to the terminal.
  static std::unique_ptr<TerminalSession> open(const TerminalOptions& options, std::string& whyNot);
  ~TerminalSession();  // gives the terminal back (idempotent with restore())
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  Machine& machine() { return *machine_; }  // current machine while the session lives
  TerminalHost& host() { return *host_; }
  void restore();  // leave raw mode/alternate screen now (e.g. before printing to stderr)

 private:
  TerminalSession() = default;

  std::unique_ptr<TerminalHost> host_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<CurrentMachine> current_;
};

}  // namespace torvane::platform
