#pragma once
/// \file
/// \ingroup machine
/// UTF-8, strictly: only the shortest form of each character, no surrogate halves, nothing
/// past U+10FFFF. Every place that reads UTF-8 from outside (terminal input, pasted text,
/// host names, record descriptions, literals) decodes with these, so a malformed sequence
/// means the same nothing everywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// One character decoded, or why none was.
struct Utf8Char {
  /// What was found.
  enum class Kind : std::uint8_t {
    Ok,          ///< `value` is a character of `length` bytes
    Incomplete,  ///< all `length` bytes are a proper beginning of a character
    Invalid,     ///< no character starts here: skip `length` bytes (at least 1)
  };
  /// What was found.
  Kind kind = Kind::Invalid;
  /// The character, for Ok.
  char32_t value = 0;
  /// The bytes it takes.
  std::size_t length = 0;
};

/// The character at the start of `s` (Incomplete with length 0 when `s` is empty). An
/// invalid sequence is skipped by its longest valid beginning, so that the byte that broke
/// it off starts the next character.
constexpr Utf8Char decodeUtf8(std::string_view s) {
  using Kind = Utf8Char::Kind;
  if (s.empty()) return {Kind::Incomplete, 0, 0};
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return {Kind::Ok, b0, 1};
  std::size_t need = 0;
  char32_t c = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    c = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    c = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // shorter forms are overlong
    if (b0 == 0xED) hi = 0x9F;  // ED A0..BF are surrogate halves
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    c = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return {Kind::Invalid, 0, 1};
  }
  for (std::size_t k = 1; k < need; ++k) {
    if (k >= s.size()) return {Kind::Incomplete, 0, k};
    const auto b = static_cast<unsigned char>(s[k]);
    if (b < lo || b > hi) return {Kind::Invalid, 0, k};
    lo = 0x80;
    hi = 0xBF;
    c = (c << 6) | (b & 0x3Fu);
  }
  return {Kind::Ok, c, need};
}

/// The character at s[i], advancing i past it; U+FFFD for an invalid or cut-off sequence
/// (advancing as decodeUtf8 says, or to the end).
constexpr char32_t nextUtf8(std::string_view s, std::size_t& i) {
  const Utf8Char d = decodeUtf8(s.substr(i));
  i += d.length == 0 ? s.size() - i : d.length;
  return d.kind == Utf8Char::Kind::Ok ? d.value : U'\uFFFD';
}

/// How many bytes the character that starts with `lead` claims by its form alone: 1 for
/// ASCII, 2 to 4 for a lead byte of a longer form (C2..F4), 0 for a byte no character
/// starts with. Framing uses it to tell where a character ends before it is decoded.
constexpr std::size_t utf8FormLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

/// Whether all of `s` is well-formed UTF-8.
constexpr bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char d = decodeUtf8(s.substr(i));
    if (d.kind != Utf8Char::Kind::Ok) return false;
    i += d.length;
  }
  return true;
}

/// Appends the UTF-8 form of c (a surrogate half or a value past U+10FFFF as U+FFFD).
void appendUtf8(std::string& out, char32_t c);

/// Outside text (a command-line argument, say) made safe to show on a terminal: control
/// characters (C0, DEL, C1) and bytes that are no UTF-8 as `\xNN`; every other character
/// as it is.
std::string escapedForTerminal(std::string_view s);

/// @}
}  // namespace torvane::platform
