#pragma once
// The video adapter's state beside its memory: mode, lines, cursor.
#include <cstdint>

namespace torvane::platform {

struct Video {
  static constexpr int kColumns = 80;
  static constexpr std::uint16_t kColourSegment = 0xB800;
  static constexpr std::uint16_t kMonoSegment = 0xB000;

  std::uint8_t mode = 3;  // 3 colour text, 7 monochrome text
  int rows = 25;          // 25 or 43
  int cursorRow0 = 0;     // 0-based
  int cursorCol0 = 0;
  std::uint8_t cursorStart = 6;  // scan lines of the cursor shape, 0..31
  std::uint8_t cursorEnd = 7;
  bool cursorVisible = true;
  bool blinkEnabled = true;  // attribute bit 7: blink (true) or bright background

  std::uint16_t segment() const { return mode == 7 ? kMonoSegment : kColourSegment; }
};

}  // namespace torvane::platform
