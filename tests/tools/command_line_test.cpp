#include "tools/command_line/command_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvane::tools {
namespace {

TEST(PrintableArgument, LeavesNoControlCharacterForTheTerminal) {
  struct Case {
    std::string argument, shown;
  };
  const Case kCases[] = {
      {"--verbose", "--verbose"},
      {"a b~", "a b~"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\n", "tab\\x09here\\x0a"},
      {"\x7f", "\\x7f"},
      {std::string("\xc2\x9b") + "2J", "\\xc2\\x9b2J"},  // a C1 control in UTF-8
      {"\xff", "\\xff"},
      {"back\\slash", "back\\\\slash"},  // so that an escape shown is never ambiguous
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(printableArgument(c.argument), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace torvane::tools
