#pragma once
/// \file
/// \ingroup machine
/// What a host reads from its user, already decoded: keys as BIOS key words, mouse reports
/// as cells and buttons, focus changes.
#include <cstdint>
#include <string>
#include <variant>

namespace torvane::platform {
/// \addtogroup machine
/// @{

class Machine;

/// A key as the terminal reported it, with the modifiers it showed.
struct KeyEvent {
  std::uint16_t word = 0;  ///< scan << 8 | character, as interrupt 16h returns it
  ///@{
  /// The modifiers the key came with.
  bool shift = false, ctrl = false, alt = false;
  ///@}
  /// Equal when every field is.
  bool operator==(const KeyEvent&) const = default;
};

/// A mouse report: where the pointer is, the buttons held, the modifiers shown.
struct MouseEvent {
  ///@{
  /// The cell, 0-based.
  int col0 = 0, row0 = 0;
  ///@}
  std::uint8_t buttons = 0;   ///< held after this report: bit 0 left, 1 right, 2 middle
  ///@{
  /// The modifiers the report showed.
  bool shift = false, ctrl = false, alt = false;
  ///@}
  /// Equal when every field is.
  bool operator==(const MouseEvent&) const = default;
};

/// The terminal gained or lost the focus.
struct FocusEvent {
  /// True when it gained it.
  bool gained = false;
  /// Equal when the fields are.
  bool operator==(const FocusEvent&) const = default;
};

/// A bracketed paste: text, never keys that confirm. Code page 437, each line end as one CR;
/// a character the code page lacks, and any other control character, is NUL, which no
/// field takes, so that a paste is never taken in part.
struct PasteEvent {
  /// The pasted text (see above).
  std::string text;
  /// Equal when the texts are.
  bool operator==(const PasteEvent&) const = default;
};

/// Any of the events a host reads from its user.
using InputEvent = std::variant<KeyEvent, MouseEvent, FocusEvent, PasteEvent>;

/// Feeds one event into the machine's devices: a key into the keyboard buffer (with the
/// shift flags it showed), a paste into it as one piece, a mouse report into the driver, a
/// lost focus lets go of every mouse button.
void deliver(Machine& m, const InputEvent& event);

/// @}
}  // namespace torvane::platform
