/*
 * Keeps the times of the last mouse report and the last event with modifiers, and releases what
 * has stayed held too long after them. note() must see each event before delivery; nextExpiry()
 * then tells when expire() is due.
 */
#include "torvane/platform/ansi/held_input.hpp"

#include <algorithm>

#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {

void HeldInput::note(InputEvent& e, const Machine& m, std::int64_t now_ms) {
  bool modified = false;
  if (auto* mouse = std::get_if<MouseEvent>(&e)) {
    // With 25 rows, a report of row 30 becomes row 24, the last one counted from 0.
    mouse->row0 = std::min(mouse->row0, m.video.rows - 1);
    lastMouse_ms_ = now_ms;
    mouseSeen_ = true;
    modified = mouse->shift || mouse->ctrl || mouse->alt;
  } else if (const auto* k = std::get_if<KeyEvent>(&e)) {
    modified = k->shift || k->ctrl || k->alt;
  } else {
    return;  // focus and paste say nothing of what is held
  }
  if (modified) {
    modifiers_ms_ = now_ms;
  } else {
    modifiers_ms_.reset();
  }
}

bool HeldInput::expire(Machine& m, std::int64_t now_ms) {
  bool changed = false;
  if (m.mouse.held() != 0 && now_ms - lastMouse_ms_ >= mouseRelease_ms_) {
    m.mouse.releaseAll();
    changed = true;
  }
  if (modifiers_ms_ && now_ms - *modifiers_ms_ >= modifierHold_ms_) {
    m.keyboard.setModifiers(false, false, false);
    modifiers_ms_.reset();
    changed = true;
  }
  return changed;
}

// Gives the earlier of the two deadlines. A click at 1000 with a release time of 500 gives 1500,
// and expire() already acts at 1500 because it compares with >=.
std::optional<std::int64_t> HeldInput::nextExpiry(const Machine& m) const {
  std::optional<std::int64_t> next;
  auto earliest = [&next](std::int64_t t) { next = next ? std::min(*next, t) : t; };
  if (m.mouse.held() != 0) earliest(lastMouse_ms_ + mouseRelease_ms_);
  if (modifiers_ms_) earliest(*modifiers_ms_ + modifierHold_ms_);
  return next;
}

}  // namespace torvane::platform
