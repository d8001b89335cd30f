#include "torvane/platform/devices/bios_keys.hpp"

#include <string_view>

namespace torvane::platform {

namespace {
// Scan codes of the main block, by row of the US layout; unshifted then shifted characters.
struct KeyRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};
constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
}  // namespace

std::uint16_t charKey(std::uint8_t c) {
  switch (c) {
    case 0x0D: return keys::kEnter;
    case 0x1B: return keys::kEscape;
    case 0x08: return keys::kBackspace;
    case 0x09: return keys::kTab;
    case 0x20: return keyWord(0x39, 0x20);
    default: break;
  }
  if (c >= 1 && c <= 26) {  // Ctrl+letter: the letter's key
    return keyWord(static_cast<std::uint8_t>(scanOf(charKey(static_cast<std::uint8_t>(c + 96)))),
                   c);
  }
  for (const auto& row : kRows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<std::uint8_t>(row.plain[i]) == c ||
          static_cast<std::uint8_t>(row.shifted[i]) == c) {
        return keyWord(static_cast<std::uint8_t>(row.firstScan + i), c);
      }
    }
  }
  return keyWord(0, c);
}

std::uint16_t altCharKey(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 32);
  if (c >= '1' && c <= '9') return keyWord(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
  if (c == '0') return keyWord(0x81, 0);
  if (c == '-') return keyWord(0x82, 0);
  if (c == '=') return keyWord(0x83, 0);
  if (c >= 'a' && c <= 'z') return keyWord(scanOf(charKey(c)), 0);
  return 0;
}

}  // namespace torvane::platform
