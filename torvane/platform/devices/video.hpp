#pragma once
// The video adapter's state beside its memory: mode, lines, cursor.
#include <cstdint>

namespace torvane::platform {

struct Video {
  // The text screen's geometry: 80 columns of two bytes (character, attribute) per row,
  // 25 or 43 rows; video memory has room for 50.
  static constexpr int kColumns = 80;
  static constexpr int kLastColumn0 = kColumns - 1;
  static constexpr int kRowBytes = 2 * kColumns;
  static constexpr int kRows = 25;
  static constexpr int kTallRows = 43;
  static constexpr int kMaxRows = 50;
  static constexpr std::uint16_t kColourSegment = 0xB800;
  static constexpr std::uint16_t kMonoSegment = 0xB000;

  std::uint8_t mode = 3;  // 3 colour text, 7 monochrome text
  int rows = kRows;       // kRows or kTallRows
  int cursorRow0 = 0;     // 0-based
  int cursorCol0 = 0;
  std::uint8_t cursorStart = 6;  // scan lines of the cursor shape, 0..31
  std::uint8_t cursorEnd = 7;
  bool cursorVisible = true;
  bool blinkEnabled = true;  // attribute bit 7: blink (true) or bright background

  std::uint16_t segment() const { return mode == 7 ? kMonoSegment : kColourSegment; }
};

}  // namespace torvane::platform
