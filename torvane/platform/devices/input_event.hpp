#pragma once
// What a host reads from its user, already decoded: keys as BIOS key words, mouse reports
// as cells and buttons, focus changes.
#include <cstdint>
#include <string>
#include <variant>

namespace torvane::platform {

class Machine;

struct KeyEvent {
  std::uint16_t word = 0;  // scan << 8 | character, as interrupt 16h returns it
  bool shift = false, ctrl = false, alt = false;
  bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
  int col0 = 0, row0 = 0;     // the cell, 0-based
  std::uint8_t buttons = 0;   // held after this report: bit 0 left, 1 right, 2 middle
  bool shift = false, ctrl = false, alt = false;
  bool operator==(const MouseEvent&) const = default;
};

struct FocusEvent {
  bool gained = false;
  bool operator==(const FocusEvent&) const = default;
};

// A bracketed paste: text, never keys that confirm. Code page 437, each line end as one CR;
// a character the code page lacks, and any other control character, is NUL, which no
// field takes, so that a paste is never taken in part.
struct PasteEvent {
  std::string text;
  bool operator==(const PasteEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, FocusEvent, PasteEvent>;

// Feeds one event into the machine's devices: a key into the keyboard buffer (with the
// shift flags it showed), a paste into it as one piece, a mouse report into the driver, a
// lost focus lets go of every mouse button.
void deliver(Machine& m, const InputEvent& event);

}  // namespace torvane::platform
