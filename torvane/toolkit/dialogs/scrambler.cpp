#include "torvane/toolkit/dialogs/scrambler.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "torvane/console/errors.hpp"

namespace torvane::toolkit {

namespace {

// (letter, control code): ä ö ü Ä Ö Ü ß in code page 437.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 7> kLetters = {{
    {0x84, 0x01},
    {0x94, 0x03},
    {0x81, 0x05},
    {0x8E, 0x07},
    {0x99, 0x0B},
    {0x9A, 0x0F},
    {0xE1, 0x11},
}};

}  // namespace

void scrambleText(std::string& text) {
  for (char& ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    bool letter = false;
    for (const auto& [l, code] : kLetters) {
      if (c == l) {
        ch = static_cast<char>(code);
        letter = true;
        break;
      }
    }
    if (letter) continue;
    if (c == 0) return;
    if (c > 127) {
      // Retry fails the same way again; resuming leaves the character as it is.
      while (console::raiseError(console::RunError::BadArgument)) {
      }
      continue;
    }
    ch = static_cast<char>(c * 2);
  }
}

void unscrambleText(std::string& text) {
  for (char& ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    bool letter = false;
    for (const auto& [l, code] : kLetters) {
      if (c == code) {
        ch = static_cast<char>(l);
        letter = true;
        break;
      }
    }
    if (letter) continue;
    if (c == 0) return;
    ch = static_cast<char>(c / 2);
  }
}

}  // namespace torvane::toolkit
