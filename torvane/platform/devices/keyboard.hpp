#pragma once
/// \file
/// \ingroup machine
/// The keyboard device behind interrupt 16h: the type-ahead buffer and the shift flags.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The keyboard device (see above).
class Keyboard {
 public:
  /// Shift-flag bits as interrupt 16h function 02h reports them.
  static constexpr std::uint8_t kRightShift = 0x01;  ///< right Shift held
  static constexpr std::uint8_t kLeftShift = 0x02;   ///< left Shift held
  static constexpr std::uint8_t kCtrl = 0x04;        ///< Ctrl held
  static constexpr std::uint8_t kAlt = 0x08;         ///< Alt held
  static constexpr std::uint8_t kScrollLock = 0x10;  ///< Scroll Lock on
  static constexpr std::uint8_t kNumLock = 0x20;     ///< Num Lock on
  static constexpr std::uint8_t kCapsLock = 0x40;    ///< Caps Lock on
  static constexpr std::uint8_t kInsert = 0x80;      ///< Insert on
  /// A terminal sends far more than the BIOS's 15 keys at once (a paste); keys past this
  /// many are dropped, as a full BIOS buffer drops them.
  static constexpr std::size_t kCapacity = 4096;

  /// Adds a key word (scan << 8 | character); the Insert key also toggles the Insert flag.
  void push(std::uint16_t word);
  /// True when a key waits.
  bool waiting() const { return !buffer_.empty(); }
  /// The key word that waits first, left in the buffer; nullopt when none waits.
  std::optional<std::uint16_t> peek() const;
  /// The key word that waits first, taken out; nullopt when none waits.
  std::optional<std::uint16_t> pop();
  /// Drops every key that waits, pastes included.
  void clear();

  /// A paste (code page 437, line ends as CR, see PasteEvent): its characters go into the
  /// buffer as the keys that type them (line ends and NUL give none), so that any reader
  /// sees them; a reader that knows pastes takes it whole with takePaste. A paste whose
  /// keys do not all fit is dropped whole.
  void pushPaste(std::string_view cp437);
  /// When the keys waiting start with a whole paste (none of its keys read yet): its text,
  /// its keys taken out of the buffer.
  std::optional<std::string> takePaste();

  /// The shift flags (the bits above).
  std::uint8_t shiftFlags() const { return flags_; }
  /// Shift, Ctrl and Alt as the last key or mouse event showed them; the lock and Insert
  /// bits stay as they are.
  void setModifiers(bool shift, bool ctrl, bool alt);
  void setLockFlags(std::uint8_t locks);  ///< Scroll, Num, Caps bits

 private:
  struct Paste {
    std::uint64_t first;  // the number of the paste's first key (keys are counted from 0)
    std::size_t keys;
    std::string text;
  };
  std::deque<std::uint16_t> buffer_;
  std::deque<Paste> pastes_;
  std::uint64_t taken_ = 0;  // keys taken out of the buffer so far
  std::uint8_t flags_ = 0;
};

/// @}
}  // namespace torvane::platform
