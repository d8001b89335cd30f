/*
 * Turns cell-based mouse reports into pixel positions, motion counts and per-button click counts,
 * which a program reads through numbered register calls. Reports and calls share one state:
 * position changes are clipped to the current range, and reading a counter clears it. A click that
 * begins and ends between two status reads is latched, so that polling does not miss it.
 */
#include "torvane/platform/devices/mouse_driver.hpp"

#include <algorithm>
#include <utility>

namespace torvane::platform {

namespace {
std::int16_t asSigned(std::uint16_t v) { return static_cast<std::int16_t>(v); }
// Keeps the low 16 bits, so a negative count becomes two's complement: -8 gives 0xFFF8.
std::uint16_t asWord(int v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
}  // namespace

void MouseDriver::setAttached(bool attached, int buttons) {
  attached_ = attached;
  buttonCount_ = buttons;
}

// Replaces any vertical range set before: 25 rows give 0 to 199, 43 give 0 to 343.
void MouseDriver::setScreenRows(int rows) {
  screenRows_ = rows;
  minY_ = 0;
  maxY_ = rows * 8 - 1;
  clip();
}

void MouseDriver::report(int col0, int row0, std::uint8_t buttons) {
  const int oldX = x_, oldY = y_;
  x_ = col0 * 8;
  y_ = row0 * 8;
  clip();
  // Measured after clipping, so pushing against an edge adds nothing. With the ratios reset sets,
  // one column right adds 8 * 8 / 8 = 8 and one row down 8 * 16 / 8 = 16.
  mickeysX_ += (x_ - oldX) * ratioX_ / 8;
  mickeysY_ += (y_ - oldY) * ratioY_ / 8;
  buttons &= 0x07;
  for (int b = 0; b < kButtons; ++b) {
    const auto bit = static_cast<std::uint8_t>(1 << b);
    const bool was = (held_ & bit) != 0, now = (buttons & bit) != 0;
    if (!was && now) {
      ++presses_[b];
      unseen_ |= bit;
      pressX_[b] = x_;
      pressY_[b] = y_;
    } else if (was && !now) {
      ++releases_[b];
      releaseX_[b] = x_;
      releaseY_[b] = y_;
      // A press that no status read has seen yet is still reported once.
      if (unseen_ & bit) latched_ |= bit;
    }
  }
  // Stored last, because the loop compares against the previous buttons.
  held_ = buttons;
}

void MouseDriver::releaseAll() {
  // Going through report keeps the release counts right; clearing the latches afterwards stops the
  // forced release from showing as a click.
  if (held_ != 0) report(x_ / 8, y_ / 8, 0);
  latched_ = 0;
  unseen_ = 0;
}

void MouseDriver::call(Registers& r) {
  switch (r.ax) {
    case 0x0000: return reset(r);                                      // reset, report buttons
    // Stops at 0, so surplus shows are not saved up, while two hides need two shows.
    case 0x0001: visibility_ = std::min(visibility_ + 1, 0); return;   // show pointer
    case 0x0002: --visibility_; return;                                // hide pointer
    case 0x0003: return status(r);                                     // buttons, position
    case 0x0004: return moveTo(asSigned(r.cx), asSigned(r.dx));        // set position
    case 0x0005: return countInfo(r, true);                            // press counts
    case 0x0006: return countInfo(r, false);                           // release counts
    case 0x0007: return setRange(minX_, maxX_, asSigned(r.cx), asSigned(r.dx));
    case 0x0008: return setRange(minY_, maxY_, asSigned(r.cx), asSigned(r.dx));
    case 0x000A:                                                       // text cursor
      textCursorType_ = r.bx;
      textCursorStart_ = r.cx;
      textCursorEnd_ = r.dx;
      return;
    case 0x000B:                                                       // motion counters
      r.cx = asWord(mickeysX_);
      r.dx = asWord(mickeysY_);
      mickeysX_ = mickeysY_ = 0;
      return;
    case 0x000F:                                                       // mickey ratio
      ratioX_ = asSigned(r.cx);
      ratioY_ = asSigned(r.dx);
      return;
    case 0x0013: doubleSpeed_ = asSigned(r.dx); return;                // double-speed
    default: return;                                                   // unknown: no change
  }
}

void MouseDriver::reset(Registers& r) {
  if (!attached_) {
    r.ax = 0;
    return;
  }
  visibility_ = -1;
  minX_ = 0;
  maxX_ = 639;
  minY_ = 0;
  maxY_ = screenRows_ * 8 - 1;
  x_ = 320;
  // Row 12 of 25 gives 96, a whole cell.
  y_ = (screenRows_ / 2) * 8;
  presses_ = {};
  releases_ = {};
  latched_ = 0;
  unseen_ = 0;
  mickeysX_ = mickeysY_ = 0;
  ratioX_ = 8;
  ratioY_ = 16;
  doubleSpeed_ = 64;
  textCursorType_ = 0;
  textCursorStart_ = kScreenMask;
  textCursorEnd_ = kCursorMask;
  r.ax = 0xFFFF;
  r.bx = asWord(buttonCount_);
}

void MouseDriver::status(Registers& r) {
  r.bx = reported();
  r.cx = asWord(x_);
  r.dx = asWord(y_);
  latched_ = 0;
  unseen_ = 0;
}

void MouseDriver::moveTo(int x, int y) {
  x_ = x;
  y_ = y;
  clip();
}

void MouseDriver::countInfo(Registers& r, bool presses) {
  const int b = r.bx;
  // Set before the range check, so an unknown button number still gets the held buttons.
  r.ax = held_;  // the buttons down now; the counts below tell of clicks in between
  if (b < 0 || b >= kButtons) {
    r.bx = 0;
    return;
  }
  auto& count = presses ? presses_[b] : releases_[b];
  r.bx = count;
  r.cx = asWord(presses ? pressX_[b] : releaseX_[b]);
  r.dx = asWord(presses ? pressY_[b] : releaseY_[b]);
  count = 0;
}

void MouseDriver::setRange(int& lo, int& hi, std::int16_t a, std::int16_t b) {
  if (a > b) std::swap(a, b);
  lo = a;
  hi = b;
  clip();
}

void MouseDriver::clip() {
  // std::clamp needs low <= high; the inner max ensures it even for an empty range, such as 0 rows
  // giving maxY_ = -1.
  x_ = std::clamp(x_, minX_, std::max(minX_, maxX_));
  y_ = std::clamp(y_, minY_, std::max(minY_, maxY_));
}

}  // namespace torvane::platform
