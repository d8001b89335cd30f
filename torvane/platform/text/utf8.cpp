/*
 * Encodes single characters as UTF-8 and makes outside text harmless to print, by walking it one
 * decodeUtf8 result at a time and spelling as hex what is a control character or does not decode.
 */
#include "torvane/platform/text/utf8.hpp"

#include <algorithm>

namespace torvane::platform {

void appendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC comes out as E2 82 AC: the top four bits go into the lead byte, then six into each
    // following byte.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string escapedForTerminal(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char d = decodeUtf8(s.substr(i));
    // C1 controls take two bytes in UTF-8, so the test needs the decoded value: C2 85 is U+0085
    // and becomes \xC2\x85.
    const bool control =
        d.kind == Utf8Char::Kind::Ok && (d.value < 0x20 || (d.value >= 0x7F && d.value < 0xA0));
    if (d.kind == Utf8Char::Kind::Ok && !control) {
      out.append(s.substr(i, d.length));
      i += d.length;
      continue;
    }
    // The rest of s is not empty here, so the length is already at least 1; the floor guarantees
    // that the loop advances.
    const std::size_t n = std::max<std::size_t>(d.length, 1);
    for (std::size_t k = 0; k < n; ++k) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(s[i + k]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
    i += n;
  }
  return out;
}

}  // namespace torvane::platform
