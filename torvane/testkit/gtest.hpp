#pragma once
/// \file
/// \ingroup testkit
/// The test kit as GoogleTest assertions, for tests that use GoogleTest (the kit itself
/// needs no test framework: golden_screen.hpp).
///
/// \code
///   EXPECT_SCREEN(pc, "golden/menu.txt");                      // the text
///   EXPECT_SCREEN(pc, "golden/menu.txt", testkit::Compare::TextAndAttributes);
/// \endcode
#include <gtest/gtest.h>

#include <filesystem>
#include <source_location>

#include "torvane/testkit/golden_screen.hpp"

namespace torvane::testkit {
/// \addtogroup testkit
/// @{

/// Adds a failure at `where` when the screen differs from the golden file.
inline void expectScreen(const platform::Headless& pc, const std::filesystem::path& golden,
                         Compare what = Compare::Text,
                         std::source_location where = std::source_location::current()) {
  const ScreenCheck check = checkScreen(pc, golden, what);
  if (!check.ok) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << check.message;
  }
}

/// @}
}  // namespace torvane::testkit

/// EXPECT_SCREEN(pc, golden) or EXPECT_SCREEN(pc, golden, what): expectScreen, with the
/// failure at the assertion's place.
#define EXPECT_SCREEN(pc, ...) ::torvane::testkit::expectScreen((pc), __VA_ARGS__)
