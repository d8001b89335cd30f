#include "torvane/platform/devices/bios_keys.hpp"

#include <array>
#include <iterator>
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

// The key word of every character, worked out once: a typed key looks it up.
constexpr std::array<std::uint16_t, 256> kCharKeys = [] {
  std::array<std::uint16_t, 256> words{};
  for (std::size_t c = 0; c < words.size(); ++c) {
    words[c] = keyWord(0, static_cast<std::uint8_t>(c));
  }
  // Both characters of a key have its scan code; the first row to name a character wins.
  for (auto r = std::size(kRows); r-- > 0;) {
    const KeyRow& row = kRows[r];
    for (std::size_t i = row.plain.size(); i-- > 0;) {
      const auto scan = static_cast<std::uint8_t>(row.firstScan + i);
      for (const char ch : {row.shifted[i], row.plain[i]}) {
        const auto b = static_cast<std::uint8_t>(ch);
        words[b] = keyWord(scan, b);
      }
    }
  }
  for (std::uint8_t c = 1; c <= 26; ++c) {  // Ctrl+letter: the letter's key
    words[c] = keyWord(scanOf(words[c + 96]), c);
  }
  words[0x0D] = keys::kEnter;
  words[0x1B] = keys::kEscape;
  words[0x08] = keys::kBackspace;
  words[0x09] = keys::kTab;
  words[0x20] = keyWord(0x39, 0x20);
  return words;
}();

constexpr std::array<bool, 256> kShifted = [] {
  std::array<bool, 256> shifted{};
  for (const KeyRow& row : kRows) {
    for (const char ch : row.shifted) shifted[static_cast<std::uint8_t>(ch)] = true;
  }
  return shifted;
}();
}  // namespace

std::uint16_t charKey(std::uint8_t c) { return kCharKeys[c]; }

bool typedWithShift(std::uint8_t c) { return kShifted[c]; }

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
