/*
 * Converts whole strings between the two encodings one character at a time; a round trip from code
 * page 437 changes only byte 0, which returns as a space.
 */
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A first guess: box-drawing glyphs take three bytes each, so the string may still grow.
  out.reserve(cp437.size() * 2);
  for (char ch : cp437) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = nextUtf8(utf8, i);
    // The glyph table has no control codes, so without this test a newline would be dropped;
    // U+25D9 also becomes 0x0A.
    if (c < 0x20 || c == 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (auto b = unicodeToCp437(c)) {
      out.push_back(static_cast<char>(*b));
    }
  }
  return out;
}

}  // namespace torvane::platform
