#pragma once
/// \file
/// \ingroup testkit
/// Golden screens: a test's way to say "the screen looks exactly like this", for any
/// program on the toolkit. The screen of a headless machine (platform/headless/headless.hpp)
/// is compared with a golden file checked in beside the test: its text, and on request its
/// attributes (the colours). No test framework is needed; testkit/gtest.hpp makes a
/// GoogleTest assertion of it.
///
/// \code
///   Headless pc;
///   pc.type("3").key(keys::kEnter).run([](Headless& h) {
///     const auto check = testkit::checkScreen(h, "tests/golden/patch_path.txt");
///     if (!check.ok) std::cerr << check.message;
///   });
/// \endcode
///
/// With TORVANE_UPDATE_GOLDEN=1 in the environment the golden file is written from the
/// screen instead (review the change with `git diff`). A screen that differs, or a golden
/// file that is missing, fails: the screen as seen is written beside the golden file, as
/// `<name>.seen.txt` (the golden form: copy it over the file when the change is meant) and
/// `<name>.seen.svg` (an image), and the message says which rows differ and where those
/// files are.
///
/// The golden form: the line "text", one line per row with the row's glyphs as UTF-8
/// between two bars (so that trailing blanks survive editors); with attributes, the line
/// "attributes" and one line per row with its attribute bytes as two hex digits each,
/// between bars.
#include <filesystem>
#include <string>

#include "torvane/platform/headless/headless.hpp"

namespace torvane::testkit {
/// \addtogroup testkit
/// @{

/// What is compared: the text, or the text and the attributes.
enum class Compare { Text, TextAndAttributes };

/// What checkScreen found.
struct ScreenCheck {
  /// True when the screen is the golden file's (or the file was written).
  bool ok = false;
  std::string message;  ///< why not, and where the seen screen is; empty when ok
};

/// The visible screen of `pc` against golden file `golden` (see above).
ScreenCheck checkScreen(const platform::Headless& pc, const std::filesystem::path& golden,
                        Compare what = Compare::Text);

/// The golden form of the visible screen.
std::string goldenForm(const platform::Headless& pc, Compare what = Compare::Text);

/// True when TORVANE_UPDATE_GOLDEN=1: golden files are written, not compared.
bool updatingGoldenFiles();

/// @}
}  // namespace torvane::testkit
