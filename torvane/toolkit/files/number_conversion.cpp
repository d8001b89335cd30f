/*
 * Formats one 32-bit pattern three times, with snprintf for hexadecimal and octal and bit by bit
 * for binary.
 */
#include "torvane/toolkit/files/number_conversion.hpp"

#include <cstdio>

namespace torvane::toolkit {

void convertNumber(std::int32_t value, std::string& hexText, std::string& octText,
                   std::string& binText) {
  hexText.clear();
  octText.clear();
  binText.clear();
  // Unsigned, so that the shifts bring in zeros: -1 gives "FFFF-FFFF".
  const auto bits = static_cast<std::uint32_t>(value);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X-%04X", bits >> 16, bits & 0xFFFF);
  hexText = digits;
  std::snprintf(digits, sizeof digits, "%o", bits);
  octText = digits;

  // Eight groups of four binary digits and a blank; the leading zero bytes dropped.
  std::string groups;
  // For 171 three zero bytes are dropped, leaving "1010 1011 "; g[0] and g[1] take these, and the
  // empty rest yields the trailing blanks.
  for (int nibble = 7; nibble >= 0; --nibble) {
    const unsigned v = (bits >> (4 * nibble)) & 0xF;
    for (int b = 3; b >= 0; --b) groups += ((v >> b) & 1) ? '1' : '0';
    groups += ' ';
  }
  while (groups.compare(0, 10, "0000 0000 ") == 0) groups.erase(0, 10);
  std::string g[8];
  for (int i = 0; i < 8 && !groups.empty(); ++i) {
    g[i] = groups.substr(0, 4);
    groups.erase(0, 5);
  }
  binText = g[0] + g[1] + " " + g[2] + g[3] + " " + g[4] + g[5] + " " + g[6] + g[7];
}

}  // namespace torvane::toolkit
