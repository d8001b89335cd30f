#pragma once
/// \file
/// \ingroup mouse
/// Scoped mouse-pointer visibility for routines that write to the screen: the driver keeps a
/// visibility counter, so every mouseHide needs exactly one mouseShow, also when a run-time
/// error, a Leave or a program end cuts the routine short.
///
/// \code
///   void drawPanel() {
///     PointerHidden drawing;   // not mouseHide(); ... mouseShow();
///     ...
///   }
/// \endcode
#include "torvane/console/console.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {
/// \addtogroup mouse
/// @{

/// mouseHide when made, the matching mouseShow when it goes out of scope, however the scope
/// is left. With `hideCursor` the text cursor is hidden just before the pointer comes back,
/// as drawing routines leave it.
class PointerHidden {
 public:
  /// Hides the pointer; `hideCursor` as above.
  explicit PointerHidden(bool hideCursor = false) : hideCursor_(hideCursor) { mouseHide(); }
  ~PointerHidden() {
    if (!showAtEnd_) return;
    if (hideCursor_) console::setCursorVisible(false);
    mouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

  /// The pointer stays hidden after the scope, and the cursor is left as it is: for a
  /// routine that ends the program with its last screen on show.
  void keepHidden() { showAtEnd_ = false; }

 private:
  bool hideCursor_;
  bool showAtEnd_ = true;
};

/// The other way round, for a modal routine that keeps the pointer hidden while it draws:
/// mouseShow when made, mouseHide when it goes out of scope, so that the pointer is on show
/// while the routine waits for input and hidden again for what it draws next.
class PointerShown {
 public:
  PointerShown() { mouseShow(); }
  ~PointerShown() { mouseHide(); }
  PointerShown(const PointerShown&) = delete;
  PointerShown& operator=(const PointerShown&) = delete;
};

/// @}
}  // namespace torvane::toolkit
