#pragma once
// The browser back end: the emulated PC in a web page, built with Emscripten. The screen
// goes to a terminal widget in the page (xterm.js, an xterm) as the terminal renderer's
// bytes; what the widget sends (keys, SGR mouse reports, focus changes, bracketed pastes)
// goes through the same key decoder into the machine's devices. Waits give the thread back
// to the browser (page_link.hpp), so an idle page costs no CPU. Files live in the page's
// in-memory file system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "torvane/platform/ansi/held_input.hpp"
#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/renderer.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/machine/host.hpp"
#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::platform {

struct BrowserOptions {
  MachineOptions machine;
  // Shift, Ctrl and Alt as the last key or click showed them are cleared after this long:
  // the widget, as a terminal, never says when a modifier is let go.
  std::int64_t modifierHold_ms = 1'000;
  // Held mouse buttons are let go when no mouse report came for this long.
  std::int64_t mouseRelease_ms = 10'000;
  // A long command (Host::checkStop) hands the thread to the browser at least this often,
  // so that the page stays responsive and a Ctrl+C reaches it.
  std::int64_t yieldEvery_ms = 50;
};

class BrowserHost final : public Host {
 public:
  explicit BrowserHost(const BrowserOptions& options);

  // Draws what changed, then waits in the browser until the widget sends input (decoded
  // and delivered into the machine), held buttons or modifiers are let go by time, or
  // deadline_ms passes; a deadline already past still gives the browser one turn. Throws
  // StopSignal{SIGINT} when the widget sent Ctrl+C.
  void idle(Machine& m, std::optional<std::int64_t> deadline_ms) override;
  void screenGeometryChanged(Machine&) override { renderer_.invalidate(); }
  // Gives the browser a turn when the last was yieldEvery_ms ago; throws StopSignal{SIGINT}
  // once for each Ctrl+C the widget sent.
  void checkStop(Machine& m) override;

  // Brings the widget up to date with video memory now: its height follows the screen's
  // lines (25 or 43), so the screen always fits.
  void flush(Machine& m);

 private:
  // Takes the chunks the widget sent into the decoder, up to a Ctrl+C.
  void takeInput();
  void throwIfStopped();
  bool deliverDecoded(Machine& m, std::int64_t now_ms);
  void giveTurn(std::optional<int> timeout_ms);
  std::optional<TextPointer> pointer(const Machine& m) const;

  HeldInput held_;
  std::int64_t yieldEvery_ms_;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::string frame_;
  int rows_ = 0;  // the widget's lines; 0 until the first frame sets them
  bool motionReports_ = false;  // any-motion tracking (1003) is on
  bool stopAsked_ = false;      // Ctrl+C came and has not been thrown yet
  std::int64_t lastTurn_ms_ = 0;
};

// A program's machine on the page's widget: the host, the machine made as the options say
// with the standard services, the current machine while it lives, and the printer's
// output shown in the page (Print Screen appends to PRN.TXT as on any machine; the page
// shows that file, which lives in its memory only).
class BrowserSession {
 public:
  explicit BrowserSession(const BrowserOptions& options = {});
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  Machine& machine() { return *machine_; }
  BrowserHost& host() { return *host_; }

 private:
  std::unique_ptr<BrowserHost> host_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<InterruptHook> printer_;
  std::unique_ptr<CurrentMachine> current_;
};

}  // namespace torvane::platform
