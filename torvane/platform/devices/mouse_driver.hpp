#pragma once
/// \file
/// \ingroup machine
/// The mouse driver behind interrupt 33h: pointer position in pixels (8 x 8 per text cell),
/// buttons, press/release counters, limits, motion counters and the settings programs
/// make. The host feeds it with what the terminal reports.
#include <array>
#include <cstdint>

#include "torvane/platform/machine/registers.hpp"

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The mouse driver (see above).
class MouseDriver {
 public:
  /// The buttons a report knows: left, right, middle.
  static constexpr int kButtons = 3;

  /// Whether a mouse is attached: function 0 answers AX = 0 when none is.
  void setAttached(bool attached, int buttons = 2);
  void setScreenRows(int rows);  ///< the default vertical limit follows the text lines

  /// A report from the host: the pointer stands on cell (col0, row0), 0-based, and `buttons`
  /// (bit 0 left, 1 right, 2 middle) are held from now on.
  void report(int col0, int row0, std::uint8_t buttons);
  /// Lets go of every held button (the terminal lost focus or a release never came).
  void releaseAll();

  /// Function 0..19 as the registers give them; unknown functions change nothing.
  void call(Registers& r);

  /// State for the host and for tests.
  bool attached() const { return attached_; }
  /// The pointer's position in pixels.
  int x() const { return x_; }
  /// The pointer's vertical position in pixels.
  int y() const { return y_; }
  /// The buttons held: bit 0 left, 1 right, 2 middle.
  std::uint8_t held() const { return held_; }
  int visibility() const { return visibility_; }  ///< 0 shown, below 0 hidden
  /// True while the pointer is shown.
  bool pointerShown() const { return visibility_ >= 0; }
  /// Mickeys per 8 pixels across, as function 0Fh set them.
  std::int16_t ratioX() const { return ratioX_; }
  /// Mickeys per 8 pixels down, as function 0Fh set them.
  std::int16_t ratioY() const { return ratioY_; }
  /// The double-speed threshold in mickeys per second (function 13h).
  std::int16_t doubleSpeed() const { return doubleSpeed_; }
  /// The text pointer as function 0Ah set it: type 0 is the software pointer, drawn as
  /// (cell AND screen mask) XOR cursor mask over the cell under it (start and end hold the
  /// two masks); type 1 the hardware cursor (start and end are its scan lines).
  static constexpr std::uint16_t kScreenMask = 0x77FF;  ///< after a reset: the colours
  static constexpr std::uint16_t kCursorMask = 0x7700;  ///< inverted, the character kept
  /// The text pointer's type: 0 software, 1 hardware (see above).
  std::uint16_t textCursorType() const { return textCursorType_; }
  /// The screen mask (software pointer) or first scan line (hardware).
  std::uint16_t textCursorStart() const { return textCursorStart_; }
  /// The cursor mask (software pointer) or last scan line (hardware).
  std::uint16_t textCursorEnd() const { return textCursorEnd_; }
  /// The pointer's limits in pixels: left.
  int minX() const { return minX_; }
  /// The pointer's limits in pixels: right.
  int maxX() const { return maxX_; }
  /// The pointer's limits in pixels: top.
  int minY() const { return minY_; }
  /// The pointer's limits in pixels: bottom.
  int maxY() const { return maxY_; }

 private:
  void reset(Registers& r);
  void status(Registers& r);
  void moveTo(int x, int y);
  void countInfo(Registers& r, bool presses);
  void setRange(int& lo, int& hi, std::int16_t a, std::int16_t b);
  void clip();
  std::uint8_t reported() const { return static_cast<std::uint8_t>(held_ | latched_); }

  bool attached_ = true;
  int buttonCount_ = 2;
  int screenRows_ = 25;
  int x_ = 320, y_ = 96;
  std::uint8_t held_ = 0;
  std::uint8_t latched_ = 0;  // pressed and released again before any status read saw it
  std::uint8_t unseen_ = 0;   // pressed since the last status read
  std::array<std::uint16_t, kButtons> presses_{}, releases_{};
  std::array<int, kButtons> pressX_{}, pressY_{}, releaseX_{}, releaseY_{};
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  std::int32_t mickeysX_ = 0, mickeysY_ = 0;
  std::int16_t ratioX_ = 8, ratioY_ = 16, doubleSpeed_ = 64;
  int visibility_ = -1;
  std::uint16_t textCursorType_ = 0, textCursorStart_ = kScreenMask, textCursorEnd_ = kCursorMask;
};

/// @}
}  // namespace torvane::platform
