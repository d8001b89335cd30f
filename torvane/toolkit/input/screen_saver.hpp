#pragma once
/// \file
/// \ingroup event_reader
/// The idle screen saver.
namespace torvane::toolkit {
/// \addtogroup event_reader
/// @{

/// The idle time after which readEvent runs the screen saver.
inline constexpr double kIdleSeconds = 120.0;

/// Saves the screen, shows the wandering "Taste drücken..." box once a second until a key
/// is pressed (the key is discarded), then puts the screen back exactly. Mouse clicks do
/// not end it, and clicks made while it shows are not reported afterwards. Leaves the
/// cursor hidden and the colours 7 on 0.
void runScreenSaver();

/// @}
}  // namespace torvane::toolkit
