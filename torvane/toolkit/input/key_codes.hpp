#pragma once
/// \file
/// \ingroup event_reader
/// Toolkit key codes: what readEvent hands back for a key. 32..255 are the characters
/// themselves (code page 437); 0 is an extended key without a code of its own.
#include <cstdint>

namespace torvane::toolkit::key {
/// \addtogroup event_reader
/// @{

inline constexpr std::int16_t kNone = 0;  ///< no key, or an extended key without a code
inline constexpr std::int16_t kF1 = 301;  ///< F1..F10 = 301..310
inline constexpr std::int16_t kShiftTab = 311;  ///< Shift+Tab
inline constexpr std::int16_t kRight = 312;  ///< Right
inline constexpr std::int16_t kLeft = 313;  ///< Left
inline constexpr std::int16_t kUp = 314;  ///< Up
inline constexpr std::int16_t kDown = 315;  ///< Down
inline constexpr std::int16_t kHome = 316;  ///< Home
inline constexpr std::int16_t kPageUp = 317;  ///< Page Up
inline constexpr std::int16_t kPageDown = 318;  ///< Page Down
inline constexpr std::int16_t kEnd = 319;  ///< End
inline constexpr std::int16_t kEscape = 320;  ///< Escape
inline constexpr std::int16_t kBackspace = 321;  ///< Backspace
inline constexpr std::int16_t kTab = 322;  ///< Tab
inline constexpr std::int16_t kF11 = 323;  ///< F11
inline constexpr std::int16_t kF12 = 324;  ///< F12
inline constexpr std::int16_t kShiftF11 = 325;  ///< Shift+F11
inline constexpr std::int16_t kShiftF12 = 326;  ///< Shift+F12
inline constexpr std::int16_t kCtrlF11 = 327;  ///< Ctrl+F11
inline constexpr std::int16_t kInsert = 328;  ///< Insert
inline constexpr std::int16_t kDelete = 329;  ///< Delete
inline constexpr std::int16_t kCtrlF12 = 330;  ///< Ctrl+F12
inline constexpr std::int16_t kAltF1 = 331;  ///< Alt+F1..Alt+F10 = 331..340
inline constexpr std::int16_t kAltF11 = 341;  ///< Alt+F11
inline constexpr std::int16_t kAltF12 = 342;  ///< Alt+F12
inline constexpr std::int16_t kCtrlLeft = 343;  ///< Ctrl+Left
inline constexpr std::int16_t kCtrlRight = 344;  ///< Ctrl+Right
inline constexpr std::int16_t kCtrlK = 347;  ///< Ctrl+K
inline constexpr std::int16_t kCtrlF = 348;  ///< Ctrl+F
inline constexpr std::int16_t kCtrlS = 349;  ///< Ctrl+S
inline constexpr std::int16_t kCtrlB = 350;  ///< Ctrl+B
inline constexpr std::int16_t kCtrlU = 351;  ///< Ctrl+U
inline constexpr std::int16_t kCtrlF1 = 371;   ///< Ctrl+F1..Ctrl+F10 = 371..380
inline constexpr std::int16_t kShiftF1 = 381;  ///< Shift+F1..Shift+F10 = 381..390
inline constexpr std::int16_t kEnter = 399;  ///< Enter
inline constexpr std::int16_t kOtherControl = 899;  ///< any other control character

/// @}
}  // namespace torvane::toolkit::key
