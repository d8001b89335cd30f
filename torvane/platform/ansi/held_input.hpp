#pragma once
// Internal to the back ends, not installed. What a terminal never reports: that a mouse
// button or a modifier was let go while nothing was sent. A back end that decodes
// terminal bytes notes each event here before it delivers it, and lets go of what has
// been held, without a report, for longer than its time.
#include <cstdint>
#include <optional>

#include "torvane/platform/devices/input_event.hpp"

namespace torvane::platform {

class HeldInput {
 public:
  HeldInput(std::int64_t mouseRelease_ms, std::int64_t modifierHold_ms)
      : mouseRelease_ms_(mouseRelease_ms), modifierHold_ms_(modifierHold_ms) {}

  // Before `e` is delivered: a mouse report's row is kept on the screen of `m`; the time
  // of the last mouse report and of the last key or click with modifiers is noted.
  void note(InputEvent& e, const Machine& m, std::int64_t now_ms);
  // Lets go of held buttons and modifiers whose time is up; true when it did.
  bool expire(Machine& m, std::int64_t now_ms);
  // The moment expire() next has something to do, if any.
  std::optional<std::int64_t> nextExpiry(const Machine& m) const;
  // The terminal has reported the mouse at least once.
  bool mouseSeen() const { return mouseSeen_; }

 private:
  std::int64_t mouseRelease_ms_, modifierHold_ms_;
  bool mouseSeen_ = false;
  std::int64_t lastMouse_ms_ = 0;
  std::optional<std::int64_t> modifiers_ms_;  // when a key or click last set modifiers
};

}  // namespace torvane::platform
