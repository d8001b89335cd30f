/*
 * Checks the strict UTF-8 decoder and encoder and the two conversions that must cope with
 * malformed text. The conversion to code page 437 drops bad sequences, while the one for terminal
 * output keeps them visible as escapes.
 */
#include "torvane/platform/text/utf8.hpp"

#include <gtest/gtest.h>

#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {
namespace {

using Kind = Utf8Char::Kind;

TEST(Utf8, OnlyTheShortestFormsOfRealCharactersDecode) {
  const struct {
    std::string_view bytes;
    Kind kind;
    char32_t value;
    // How many bytes the decoder used up. A byte that cannot continue the sequence is not counted,
    // so it is looked at afresh: e2 82 'A' gives 2, but e0 80 af gives 1, since 80 may not follow
    // e0. Empty input gives 0, so a decoding loop needs its own end test.
    std::size_t length;
  } cases[] = {
      {"A", Kind::Ok, U'A', 1},
      {"\xc3\xa4", Kind::Ok, U'\u00E4', 2},
      {"\xe2\x82\xac", Kind::Ok, U'\u20AC', 3},
      {"\xf0\x9f\x98\x80", Kind::Ok, U'\U0001F600', 4},
      {"\xf4\x8f\xbf\xbf", Kind::Ok, U'\U0010FFFF', 4},
      {"\xed\x9f\xbf", Kind::Ok, U'\uD7FF', 3},
      {"\xef\xbf\xbe", Kind::Ok, U'\uFFFE', 3},  // a noncharacter, but well-formed
      {"\xc0\xaf", Kind::Invalid, 0, 1},          // overlong '/'
      {"\xc1\xbf", Kind::Invalid, 0, 1},
      {"\xe0\x80\xaf", Kind::Invalid, 0, 1},      // overlong '/', three bytes
      {"\xe0\x9f\xbf", Kind::Invalid, 0, 1},
      {"\xf0\x8f\xbf\xbf", Kind::Invalid, 0, 1},  // overlong, four bytes
      {"\xed\xa0\x80", Kind::Invalid, 0, 1},      // a surrogate half
      {"\xf4\x90\x80\x80", Kind::Invalid, 0, 1},  // past U+10FFFF
      {"\xf5\x80\x80\x80", Kind::Invalid, 0, 1},
      {"\xff", Kind::Invalid, 0, 1},
      {"\x80", Kind::Invalid, 0, 1},
      {"\xe2\x82" "A", Kind::Invalid, 0, 2},      // broken off: 'A' starts the next one
      {"\xf0\x9f\x98\xc3", Kind::Invalid, 0, 3},
      {"\xe2\x82", Kind::Incomplete, 0, 2},
      {"\xf0\x9f", Kind::Incomplete, 0, 2},
      {"", Kind::Incomplete, 0, 0},
  };
  for (const auto& c : cases) {
    const Utf8Char d = decodeUtf8(c.bytes);
    EXPECT_EQ(d.kind, c.kind) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.value, c.value) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.length, c.length) << testing::PrintToString(c.bytes);
  }
  std::string encoded;
  for (char32_t c :
       {U'A', U'\u00E4', U'\u20AC', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}}) {
    appendUtf8(encoded, c);
  }
  // The surrogate and the value past U+10FFFF each come out as U+FFFD (ef bf bd), which keeps the
  // result valid UTF-8.
  EXPECT_EQ(encoded, "A\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_TRUE(isUtf8(encoded));
  EXPECT_FALSE(isUtf8("a\xc0\xaf"));
}

TEST(Utf8, CodePage437ConversionDropsMalformedSequences) {
  // Overlong '/' and '.', a surrogate, and a cut-off character: none of them is a byte.
  EXPECT_EQ(utf8ToCp437("a\xc0\xaf\xe0\x80\xae\xed\xa0\x80" "b\xc3\xa4\xe2\x82"), "ab\x84");
}

// U+009B is well-formed as c2 9b, yet both bytes are escaped because a terminal may take it as the
// start of a control sequence. A backslash stays single, so the result cannot always be turned
// back into the input.
TEST(Utf8, TextForATerminalShowsControlsAndStrayBytesEscaped) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"plain -x", "plain -x"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"tab\there\r\n\x7f", "tab\\x09here\\x0D\\x0A\\x7F"},
      {"C1 \xc2\x9b" "1m, a bare \x9b", "C1 \\xC2\\x9B1m, a bare \\x9B"},
      {"Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac", "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac"},
      {"overlong \xc0\xaf, cut \xe2\x82", "overlong \\xC0\\xAF, cut \\xE2\\x82"},
      {"c:\\games", "c:\\games"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedForTerminal(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace torvane::platform
