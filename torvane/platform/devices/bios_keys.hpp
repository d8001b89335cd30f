#pragma once
/// \file
/// \ingroup machine
/// BIOS key words (scan code in the high byte, character in the low byte) of the standard
/// PC keyboard, and the scan codes of ordinary characters.
#include <cstdint>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The key word of scan code `scan` and character `ascii`.
constexpr std::uint16_t keyWord(std::uint8_t scan, std::uint8_t ascii) {
  return static_cast<std::uint16_t>((scan << 8) | ascii);
}
/// The scan code of a key word: its high byte.
constexpr std::uint8_t scanOf(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
/// The character of a key word: its low byte.
constexpr std::uint8_t asciiOf(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}

/// The key word an unshifted or shifted US keyboard gives for character c (code page 437);
/// characters without a key of their own come with scan code 0, as the BIOS gives them
/// for Alt+numpad entry.
std::uint16_t charKey(std::uint8_t c);

/// True for a character typed with Shift held on a US keyboard (the shifted character of
/// its key: capital letters and the symbols above digits and punctuation).
bool typedWithShift(std::uint8_t c);

/// The key word of Alt with the key that types character c (letters, digits, '-', '='),
/// or 0 when the BIOS has none.
std::uint16_t altCharKey(std::uint8_t c);

namespace keys {
inline constexpr std::uint16_t kEnter = keyWord(0x1C, 0x0D);  ///< Enter
inline constexpr std::uint16_t kEscape = keyWord(0x01, 0x1B);  ///< Escape
inline constexpr std::uint16_t kBackspace = keyWord(0x0E, 0x08);  ///< Backspace
inline constexpr std::uint16_t kTab = keyWord(0x0F, 0x09);  ///< Tab
inline constexpr std::uint16_t kShiftTab = keyWord(0x0F, 0x00);  ///< Shift+Tab
inline constexpr std::uint16_t kUp = keyWord(0x48, 0);  ///< Up
inline constexpr std::uint16_t kDown = keyWord(0x50, 0);  ///< Down
inline constexpr std::uint16_t kLeft = keyWord(0x4B, 0);  ///< Left
inline constexpr std::uint16_t kRight = keyWord(0x4D, 0);  ///< Right
inline constexpr std::uint16_t kHome = keyWord(0x47, 0);  ///< Home
inline constexpr std::uint16_t kEnd = keyWord(0x4F, 0);  ///< End
inline constexpr std::uint16_t kPageUp = keyWord(0x49, 0);  ///< Page Up
inline constexpr std::uint16_t kPageDown = keyWord(0x51, 0);  ///< Page Down
inline constexpr std::uint16_t kInsert = keyWord(0x52, 0);  ///< Insert
inline constexpr std::uint16_t kDelete = keyWord(0x53, 0);  ///< Delete
inline constexpr std::uint16_t kCtrlLeft = keyWord(0x73, 0);  ///< Ctrl+Left
inline constexpr std::uint16_t kCtrlRight = keyWord(0x74, 0);  ///< Ctrl+Right
inline constexpr std::uint16_t kCtrlHome = keyWord(0x77, 0);  ///< Ctrl+Home
inline constexpr std::uint16_t kCtrlEnd = keyWord(0x75, 0);  ///< Ctrl+End
inline constexpr std::uint16_t kCtrlPageUp = keyWord(0x84, 0);  ///< Ctrl+Page Up
inline constexpr std::uint16_t kCtrlPageDown = keyWord(0x76, 0);  ///< Ctrl+Page Down
/// F1..F10 plain, with Shift, Ctrl and Alt; F11/F12 and their variants.
constexpr std::uint16_t fKey(int n) {  // n = 1..12
  return keyWord(static_cast<std::uint8_t>(n <= 10 ? 0x3A + n : 0x85 + (n - 11)), 0);
}
/// Shift+F`n`, n = 1..12.
constexpr std::uint16_t shiftFKey(int n) {
  return keyWord(static_cast<std::uint8_t>(n <= 10 ? 0x53 + n : 0x87 + (n - 11)), 0);
}
/// Ctrl+F`n`, n = 1..12.
constexpr std::uint16_t ctrlFKey(int n) {
  return keyWord(static_cast<std::uint8_t>(n <= 10 ? 0x5D + n : 0x89 + (n - 11)), 0);
}
/// Alt+F`n`, n = 1..12.
constexpr std::uint16_t altFKey(int n) {
  return keyWord(static_cast<std::uint8_t>(n <= 10 ? 0x67 + n : 0x8B + (n - 11)), 0);
}
}  // namespace keys

/// @}
}  // namespace torvane::platform
