#pragma once
// Internal to the terminal back end, not installed: programs reach it through runProgram.
// Terminal bytes in, input events out; no I/O. Time is fed from outside, so a lone Escape
// is told from the start of a sequence without sleeping.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "torvane/platform/input/input_event.hpp"

namespace torvane::platform {

class KeyDecoder {
 public:
  // `term` names the terminal type whose key strings are known besides the standard
  // xterm, VT220 and Linux console sequences. An unknown type leaves just the standard ones.
  explicit KeyDecoder(const std::string& term = "xterm-256color");
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Bytes as the terminal sent them, in any split. Keys come out as BIOS key words with
  // the modifiers the terminal showed; mouse reports (SGR 1006 or X10) as 0-based cells
  // with the buttons held afterwards (the wheel is dropped); CSI I / CSI O as focus
  // changes; a bracketed paste as the keys that type its text (code page 437, a line end
  // as Enter, other control characters dropped). Characters without a code page 437 byte
  // and sequences that mean nothing here are dropped.
  void feed(std::string_view bytes);
  // The next complete event, if any.
  std::optional<InputEvent> next();
  // When the bytes fed so far end in an incomplete sequence: how much longer to wait for
  // more before `elapse` resolves them as they stand. None when nothing is pending.
  std::optional<std::chrono::milliseconds> pendingTimeout() const;
  // Time has passed without further bytes (it adds up until the next `feed`). Once the
  // wait is over, the pending bytes are decoded as they stand: a lone Escape is Escape.
  void elapse(std::chrono::milliseconds);

  // How long bytes that may begin a sequence wait for the rest: a lone Escape (or Escapes
  // only) briefly, a sequence already under way longer, as a slow link can split it.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  static constexpr std::chrono::milliseconds kSequenceWait{100};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace torvane::platform
