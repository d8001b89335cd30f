#pragma once
// Toolkit key codes: what readEvent hands back for a key. 32..255 are the characters
// themselves (code page 437); 0 is an extended key without a code of its own.
#include <cstdint>

namespace torvane::toolkit::key {

inline constexpr std::int16_t kNone = 0;
inline constexpr std::int16_t kF1 = 301;  // F1..F10 = 301..310
inline constexpr std::int16_t kShiftTab = 311;
inline constexpr std::int16_t kRight = 312;
inline constexpr std::int16_t kLeft = 313;
inline constexpr std::int16_t kUp = 314;
inline constexpr std::int16_t kDown = 315;
inline constexpr std::int16_t kHome = 316;
inline constexpr std::int16_t kPageUp = 317;
inline constexpr std::int16_t kPageDown = 318;
inline constexpr std::int16_t kEnd = 319;
inline constexpr std::int16_t kEscape = 320;
inline constexpr std::int16_t kBackspace = 321;
inline constexpr std::int16_t kTab = 322;
inline constexpr std::int16_t kF11 = 323;
inline constexpr std::int16_t kF12 = 324;
inline constexpr std::int16_t kShiftF11 = 325;
inline constexpr std::int16_t kShiftF12 = 326;
inline constexpr std::int16_t kCtrlF11 = 327;
inline constexpr std::int16_t kInsert = 328;
inline constexpr std::int16_t kDelete = 329;
inline constexpr std::int16_t kCtrlF12 = 330;
inline constexpr std::int16_t kAltF1 = 331;  // Alt+F1..Alt+F10 = 331..340
inline constexpr std::int16_t kAltF11 = 341;
inline constexpr std::int16_t kAltF12 = 342;
inline constexpr std::int16_t kCtrlLeft = 343;
inline constexpr std::int16_t kCtrlRight = 344;
inline constexpr std::int16_t kCtrlK = 347;
inline constexpr std::int16_t kCtrlF = 348;
inline constexpr std::int16_t kCtrlS = 349;
inline constexpr std::int16_t kCtrlB = 350;
inline constexpr std::int16_t kCtrlU = 351;
inline constexpr std::int16_t kCtrlF1 = 371;   // Ctrl+F1..Ctrl+F10 = 371..380
inline constexpr std::int16_t kShiftF1 = 381;  // Shift+F1..Shift+F10 = 381..390
inline constexpr std::int16_t kEnter = 399;
inline constexpr std::int16_t kOtherControl = 899;

}  // namespace torvane::toolkit::key
