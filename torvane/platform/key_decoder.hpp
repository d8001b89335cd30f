#pragma once
// Terminal bytes in, input events out; no I/O. Time is fed from outside, so a lone Escape
// is told from the start of a sequence without sleeping.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "torvane/platform/input_event.hpp"

namespace torvane::platform {

class KeyDecoder {
 public:
  // `term` names the terminal type whose key strings are known besides the standard
  // xterm, VT220 and Linux console sequences.
  explicit KeyDecoder(const std::string& term = "xterm-256color");
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  void feed(std::string_view bytes);
  // The next complete event, if any.
  std::optional<InputEvent> next();
  // When the bytes fed so far end in an incomplete sequence: how long to wait for more
  // before `elapse` resolves them as they stand.
  std::optional<std::chrono::milliseconds> pendingTimeout() const;
  // Time has passed without further bytes.
  void elapse(std::chrono::milliseconds);

  static constexpr std::chrono::milliseconds kEscapeWait{25};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace torvane::platform
