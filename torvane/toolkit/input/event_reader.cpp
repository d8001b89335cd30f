#include "torvane/toolkit/input/event_reader.hpp"

#include <algorithm>
#include <array>

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/toolkit/input/key_codes.hpp"
#include "torvane/toolkit/input/screen_saver.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace torvane::toolkit {

namespace {
constexpr double kDay = 86400.0;

namespace keys = platform::keys;

constexpr std::uint8_t ctrl(char letter) { return static_cast<std::uint8_t>(letter - '@'); }

// The toolkit code of each one-character key: the character itself from 32 on, the named
// control characters, 899 for any other below 32.
constexpr std::array<std::int16_t, 256> kCharacterCodes = [] {
  std::array<std::int16_t, 256> codes{};
  for (std::size_t c = 0; c < codes.size(); ++c) {
    codes[c] = c < 32 ? key::kOtherControl : static_cast<std::int16_t>(c);
  }
  const auto set = [&codes](std::uint8_t c, std::int16_t code) { codes[c] = code; };
  set(platform::asciiOf(keys::kEscape), key::kEscape);
  set(platform::asciiOf(keys::kBackspace), key::kBackspace);
  set(platform::asciiOf(keys::kTab), key::kTab);
  set(platform::asciiOf(keys::kEnter), key::kEnter);
  set(ctrl('K'), key::kCtrlK);
  set(ctrl('F'), key::kCtrlF);
  set(ctrl('S'), key::kCtrlS);
  set(ctrl('B'), key::kCtrlB);
  set(ctrl('U'), key::kCtrlU);
  return codes;
}();

// The toolkit code of each extended key by its scan code; 0 (kNone) for a key without a
// code of its own.
constexpr std::array<std::int16_t, 256> kExtendedCodes = [] {
  std::array<std::int16_t, 256> codes{};
  const auto set = [&codes](std::uint16_t word, int code) {
    codes[platform::scanOf(word)] = static_cast<std::int16_t>(code);
  };
  for (int n = 1; n <= 10; ++n) {
    set(keys::fKey(n), key::kF1 + n - 1);
    set(keys::shiftFKey(n), key::kShiftF1 + n - 1);
    set(keys::ctrlFKey(n), key::kCtrlF1 + n - 1);
    set(keys::altFKey(n), key::kAltF1 + n - 1);
  }
  set(keys::fKey(11), key::kF11);
  set(keys::fKey(12), key::kF12);
  set(keys::shiftFKey(11), key::kShiftF11);
  set(keys::shiftFKey(12), key::kShiftF12);
  set(keys::ctrlFKey(11), key::kCtrlF11);
  set(keys::ctrlFKey(12), key::kCtrlF12);
  set(keys::altFKey(11), key::kAltF11);
  set(keys::altFKey(12), key::kAltF12);
  set(keys::kShiftTab, key::kShiftTab);
  set(keys::kRight, key::kRight);
  set(keys::kLeft, key::kLeft);
  set(keys::kUp, key::kUp);
  set(keys::kDown, key::kDown);
  set(keys::kHome, key::kHome);
  set(keys::kPageUp, key::kPageUp);
  set(keys::kPageDown, key::kPageDown);
  set(keys::kEnd, key::kEnd);
  set(keys::kInsert, key::kInsert);
  set(keys::kDelete, key::kDelete);
  set(keys::kCtrlLeft, key::kCtrlLeft);
  set(keys::kCtrlRight, key::kCtrlRight);
  return codes;
}();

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
  if (keyText.size() == 1) return kCharacterCodes[static_cast<std::uint8_t>(keyText[0])];
  return kExtendedCodes[static_cast<std::uint8_t>(keyText[1])];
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
