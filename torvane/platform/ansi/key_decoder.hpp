#pragma once
// Internal to the back ends, not installed: programs reach them through runProgram or a
// Headless machine's bytes().
// Terminal bytes in, input events out; no I/O. Time is fed from outside, so a lone Escape
// is told from the start of a sequence without sleeping.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/devices/input_event.hpp"

namespace torvane::platform {

// A key string that one terminal type sends besides the standard xterm, VT220 and Linux
// console sequences, as its terminfo entry lists it (see terminfo.hpp), and the key it
// stands for. A string equal to a standard sequence overrides it.
struct KeyString {
  enum class Key : std::uint8_t {
    Other,  // a key a PC keyboard lacks (Help, Suspend ...): its string is dropped
    Up, Down, Left, Right, Begin, Home, End, PageUp, PageDown, Insert, Delete,
    Backspace, Tab, Enter,
    Function,  // F`function`; F13..F60 stand for F1..F12 with Shift, Ctrl, Ctrl+Shift, Alt
  };
  std::string bytes;
  Key key = Key::Other;
  int function = 0;
  bool shift = false;
  bool operator==(const KeyString&) const = default;
};
using KeyStrings = std::vector<KeyString>;

class KeyDecoder {
 public:
  // `strings`: the terminal type's own key strings; none leaves the standard sequences.
  explicit KeyDecoder(KeyStrings strings = {});
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Bytes as the terminal sent them, in any split. Keys come out as BIOS key words with
  // the modifiers the terminal showed; mouse reports (SGR 1006, X10 or rxvt) as 0-based
  // cells with the buttons held afterwards (the wheel is dropped); CSI I / CSI O as focus
  // changes; a bracketed paste as one PasteEvent once its end has come (one of more than
  // kLongestPaste characters is dropped whole). A paste whose end does not come within
  // kSequenceWait of its last byte is given up: the text pasted so far comes out as its
  // PasteEvent, and the bytes after it are keys again. Characters without a code page 437
  // byte, malformed UTF-8 and sequences that mean nothing here are dropped; so is a
  // sequence with a number of more than kMaxDigits digits or longer than kLongestSequence
  // bytes.
  void feed(std::string_view bytes);
  // The next complete event, if any.
  std::optional<InputEvent> next();
  // When the bytes fed so far end in an incomplete sequence or inside a paste: how much
  // longer to wait for more before `elapse` resolves them as they stand. None when
  // nothing is pending.
  std::optional<std::chrono::milliseconds> pendingTimeout() const;
  // Time has passed without further bytes (it adds up until the next `feed`). Once the
  // wait is over, the pending bytes are decoded as they stand: a lone Escape is Escape.
  void elapse(std::chrono::milliseconds);
  // Forgets everything fed and not yet taken (pending bytes, a paste under way, held mouse
  // buttons, events); the key strings stay.
  void reset();

  // How long bytes that may begin a sequence wait for the rest: a lone Escape (or Escapes
  // only) briefly, a sequence already under way longer, as a slow link can split it.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  static constexpr std::chrono::milliseconds kSequenceWait{100};
  static constexpr std::size_t kMaxDigits = 5;
  static constexpr std::size_t kLongestSequence = 32;
  static constexpr std::size_t kLongestPaste = 4096;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace torvane::platform
