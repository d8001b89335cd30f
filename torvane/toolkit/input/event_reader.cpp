#include "torvane/toolkit/input/event_reader.hpp"

#include <algorithm>

#include "torvane/console/console.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/input/screen_saver.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

namespace {
constexpr double kDay = 86400.0;

std::int16_t controlCode(std::uint8_t c) {
  switch (c) {
    case 27: return key::kEscape;
    case 8: return key::kBackspace;
    case 9: return key::kTab;
    case 13: return key::kEnter;
    case 11: return key::kCtrlK;
    case 6: return key::kCtrlF;
    case 19: return key::kCtrlS;
    case 2: return key::kCtrlB;
    case 21: return key::kCtrlU;
    default: return c < 32 ? key::kOtherControl : static_cast<std::int16_t>(c);
  }
}

std::int16_t extendedCode(std::uint8_t scan) {
  if (scan >= 59 && scan <= 68) return static_cast<std::int16_t>(key::kF1 + (scan - 59));
  if (scan >= 104 && scan <= 113) return static_cast<std::int16_t>(key::kAltF1 + (scan - 104));
  if (scan >= 94 && scan <= 103) return static_cast<std::int16_t>(key::kCtrlF1 + (scan - 94));
  if (scan >= 84 && scan <= 93) return static_cast<std::int16_t>(key::kShiftF1 + (scan - 84));
  switch (scan) {
    case 15: return key::kShiftTab;
    case 77: return key::kRight;
    case 75: return key::kLeft;
    case 72: return key::kUp;
    case 80: return key::kDown;
    case 71: return key::kHome;
    case 73: return key::kPageUp;
    case 81: return key::kPageDown;
    case 79: return key::kEnd;
    case 133: return key::kF11;
    case 134: return key::kF12;
    case 135: return key::kShiftF11;
    case 136: return key::kShiftF12;
    case 137: return key::kCtrlF11;
    case 82: return key::kInsert;
    case 83: return key::kDelete;
    case 138: return key::kCtrlF12;
    case 139: return key::kAltF11;
    case 140: return key::kAltF12;
    case 115: return key::kCtrlLeft;
    case 116: return key::kCtrlRight;
    default: return key::kNone;
  }
}

// Seconds from `start` to `now` on a clock that falls back to 0 at midnight.
double secondsSince(double start, double now) { return now >= start ? now - start : now + kDay - start; }

// The click delay: waits until the clock has advanced by `seconds`, or has passed midnight.
void clickDelayWait(double seconds) {
  const double start = console::timerSeconds();
  for (;;) {
    const double now = console::timerSeconds();
    if (now < start || now - start >= seconds) return;
    console::idleWait(seconds - (now - start));
  }
}
}  // namespace

std::int16_t keyCodeOf(const std::string& keyText) {
  if (keyText.empty()) return key::kNone;
  if (keyText.size() == 1) return controlCode(static_cast<std::uint8_t>(keyText[0]));
  return extendedCode(static_cast<std::uint8_t>(keyText[1]));
}

void readEvent(std::int16_t& key, std::int16_t& clickColumn, std::int16_t& clickRow,
               std::int16_t& buttons, std::int16_t clickDelay_cs, std::string* paste) {
  key = 0;
  double idleStart = console::timerSeconds();
  for (;;) {
    std::int16_t column = 0, row = 0, held = 0;
    mouseStatus(column, row, held);
    if (held > 0) {
      buttons = held;
      clickDelayWait(clickDelay_cs / 100.0);
      clickColumn = column;
      clickRow = row;
      return;
    }
    if (paste != nullptr) {
      if (auto text = console::takePaste()) {
        *paste = std::move(*text);
        return;
      }
    }
    const std::string k = console::readKey();
    if (!k.empty()) {
      key = keyCodeOf(k);
      return;
    }
    const double idle = secondsSince(idleStart, console::timerSeconds());
    if (idle > kIdleSeconds) {
      const int r = console::cursorRow(), c = console::cursorColumn();
      runScreenSaver();
      console::locate(r, c, 1);
      idleStart = console::timerSeconds();
      continue;
    }
    // Sleep until input, or until just past the moment the screen saver is due.
    console::idleWait(std::max(kIdleSeconds - idle + 0.01, 0.01));
  }
}

}  // namespace torvane::toolkit
