#pragma once
// The project's golden screens: files in tests/golden/, whole screens, text and colours,
// through the test kit.
#include <filesystem>
#include <source_location>
#include <string>

#include "torvane/testkit/gtest.hpp"

namespace torvane::test_support {

inline void expectScreenMatchesGolden(
    const platform::Headless& pc, const char* name,
    std::source_location where = std::source_location::current()) {
  testkit::expectScreen(pc,
                        std::filesystem::path(TORVANE_SOURCE_DIR) / "tests/golden" /
                            (std::string(name) + ".txt"),
                        testkit::Compare::TextAndAttributes, where);
}

}  // namespace torvane::test_support
