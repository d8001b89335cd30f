#pragma once
// Keeps the mouse pointer hidden while a routine writes to the screen.
#include "torvane/console/console.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

// mouseHide when made, the matching mouseShow when destroyed, also when a run-time error
// leaves the routine early. With `hideCursor` the text cursor is hidden just before the
// pointer comes back.
class PointerHidden {
 public:
  explicit PointerHidden(bool hideCursor = false) : hideCursor_(hideCursor) { mouseHide(); }
  ~PointerHidden() {
    if (hideCursor_) console::setCursorVisible(false);
    mouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool hideCursor_;
};

}  // namespace torvane::toolkit
