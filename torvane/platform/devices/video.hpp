#pragma once
/// \file
/// \ingroup machine
/// The video adapter's state beside its memory: mode, lines, cursor.
#include <cstdint>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The video adapter's state (see above).
struct Video {
  /// The text screen's geometry: 80 columns of two bytes (character, attribute) per row,
  /// 25 or 43 rows; video memory has room for 50.
  static constexpr int kColumns = 80;
  static constexpr int kLastColumn0 = kColumns - 1;  ///< the last column, 0-based
  static constexpr int kRowBytes = 2 * kColumns;  ///< bytes per row
  static constexpr int kRows = 25;  ///< rows of the usual screen
  static constexpr int kTallRows = 43;  ///< rows of the screen with the 8x8 font
  static constexpr int kMaxRows = 50;  ///< rows video memory has room for
  static constexpr std::uint16_t kColourSegment = 0xB800;  ///< the text page in the colour modes
  static constexpr std::uint16_t kMonoSegment = 0xB000;  ///< the text page in mode 7

  std::uint8_t mode = 3;  ///< 3 colour text, 7 monochrome text
  int rows = kRows;       ///< kRows or kTallRows
  int cursorRow0 = 0;     ///< 0-based
  int cursorCol0 = 0;  ///< 0-based
  std::uint8_t cursorStart = 6;  ///< scan lines of the cursor shape, 0..31
  std::uint8_t cursorEnd = 7;  ///< last scan line of the cursor shape
  bool cursorVisible = true;  ///< the text cursor is shown
  bool blinkEnabled = true;  ///< attribute bit 7: blink (true) or bright background

  /// The segment of the text page in the current mode.
  std::uint16_t segment() const { return mode == 7 ? kMonoSegment : kColourSegment; }
};

/// @}
}  // namespace torvane::platform
