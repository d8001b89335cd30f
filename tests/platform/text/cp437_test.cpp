/*
 * Checks that code page 437 bytes survive the trip through Unicode and that characters the page
 * lacks are dropped.
 */
#include <gtest/gtest.h>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {
namespace {

using namespace literals;

TEST(Cp437, LiteralsConvertAtCompileTimeAndRoundTrip) {
  EXPECT_EQ("Taste drücken..."_cp437, std::string("Taste dr\x81" "cken..."));
  EXPECT_EQ("┌─┐│ │└─┘"_cp437, "\xDA\xC4\xBF\xB3 \xB3\xC0\xC4\xD9");
  // Byte 0 is left out: it becomes a space, which converts back to 0x20.
  for (int b = 1; b < 256; ++b) {
    const auto glyph = cp437ToUnicode(static_cast<std::uint8_t>(b));
    ASSERT_EQ(unicodeToCp437(glyph), static_cast<std::uint8_t>(b == 0xFF ? 0xFF : b)) << b;
  }
  EXPECT_EQ(cp437ToUnicode(0x7F), U'\u2302');
  EXPECT_EQ(cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(utf8ToCp437("ä€x"), "\x84x");
}

}  // namespace
}  // namespace torvane::platform
