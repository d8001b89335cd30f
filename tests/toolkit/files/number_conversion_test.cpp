/*
 * Feeds boundary values of a signed 32-bit number to convertNumber and checks the three texts it
 * hands back through its arguments, whose order is hex, octal, binary.
 */
#include "torvane/toolkit/files/number_conversion.hpp"

#include <gtest/gtest.h>

namespace torvane::toolkit {
namespace {

TEST(NumberConversion, HexOctalAndBinaryOfThe32BitPattern) {
  // Binary leaves out leading zero bytes but keeps three blanks whatever the byte count: 171 gives
  // one byte and three blanks, 0 gives just the blanks.
  struct Case {
    std::int32_t value;
    const char *hex, *bin, *oct;
  };
  // clang-format off
  const Case kCases[] = {
      {0,          "0000-0000", "   ",                                    "0"},
      {171,        "0000-00AB", "10101011   ",                            "253"},
      {256,        "0000-0100", "00000001 00000000  ",                    "400"},
      {1193046,    "0012-3456", "00010010 00110100 01010110 ",            "4432126"},
      {-1,         "FFFF-FFFF", "11111111 11111111 11111111 11111111",    "37777777777"},
      {2147483647, "7FFF-FFFF", "01111111 11111111 11111111 11111111",    "17777777777"},
      {-2147483647 - 1, "8000-0000", "10000000 00000000 00000000 00000000", "20000000000"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    // The old text must be replaced, not appended to.
    std::string hex = "old", oct = "old", bin = "old";
    convertNumber(c.value, hex, oct, bin);
    EXPECT_EQ(hex, c.hex) << c.value;
    EXPECT_EQ(bin, c.bin) << c.value;
    EXPECT_EQ(oct, c.oct) << c.value;
  }
}

}  // namespace
}  // namespace torvane::toolkit
