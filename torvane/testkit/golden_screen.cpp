/*
 * Turns the screen of a headless machine into lines of text and compares them byte for byte with a
 * stored file. checkScreen builds that form once and then either writes it as the new golden file
 * or reads the old one and compares. On a mismatch or an unreadable file it saves the seen screen
 * beside the golden file and builds a message, with the line differences when there was a file to
 * compare.
 */
#include "torvane/testkit/golden_screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

namespace torvane::testkit {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The number of UTF-8 characters in `utf8`.
std::size_t glyphs(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Continuation bytes have the form 10xxxxxx; counting the others counts each character once,
    // so C3 A9 is one glyph.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Each differing line of the golden file and of the screen, with a caret under the first
// differing glyph; at most a dozen.
std::string describeDifferences(const std::string& golden, const std::string& seen) {
  const auto want = linesOf(golden), got = linesOf(seen);
  std::ostringstream out;
  const std::size_t n = std::max(want.size(), got.size());
  int shown = 0, differing = 0, row = 0;
  bool inAttributes = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string w = i < want.size() ? want[i] : "(missing)";
    const std::string g = i < got.size() ? got[i] : "(missing)";
    if (w == "attributes") {
      inAttributes = true;
      row = 0;
    } else if (w != "text") {
      ++row;
    }
    if (w == g) continue;
    ++differing;
    // Lines past the twelfth are still counted but not printed, so 20 differences give 12 entries
    // and "... and 8 more".
    if (++shown > 12) continue;
    std::size_t at = 0;
    while (at < w.size() && at < g.size() && w[at] == g[at]) ++at;
    out << (inAttributes ? "attributes" : "text") << " of row " << row << " (file line " << i + 1
        << "):\n  golden: " << w << "\n  screen: " << g << "\n          "
        << std::string(glyphs(std::string_view(w).substr(0, at)), ' ') << "^\n";
  }
  if (differing > 12) out << "... and " << differing - 12 << " more differing lines\n";
  return out.str();
}

std::filesystem::path beside(const std::filesystem::path& golden, const char* suffix) {
  // The suffix replaces the extension: menu.txt gives menu.seen.txt.
  return golden.parent_path() / (golden.stem().string() + suffix);
}

}  // namespace

bool updatingGoldenFiles() {
  const char* update = std::getenv("TORVANE_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

std::string goldenForm(const platform::Headless& pc, Compare what) {
  const int rows = pc.machine().video.rows;
  std::string out = "text\n";
  // Rows are numbered from 1 here, as in the difference report.
  for (int r = 1; r <= rows; ++r) out += "|" + pc.row(r) + "|\n";
  if (what == Compare::TextAndAttributes) {
    out += "attributes\n";
    for (int r = 1; r <= rows; ++r) out += "|" + pc.attrs(r) + "|\n";
  }
  return out;
}

ScreenCheck checkScreen(const platform::Headless& pc, const std::filesystem::path& golden,
                        Compare what) {
  const std::string seen = goldenForm(pc, what);
  if (updatingGoldenFiles()) {
    // A bare file name has no parent folder to create.
    if (!golden.parent_path().empty()) std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << seen;
    return {true, {}};
  }
  std::string wanted;
  // Binary mode keeps line ends untranslated, so the comparison sees the exact bytes.
  std::ifstream in(golden, std::ios::binary);
  if (in) wanted.assign(std::istreambuf_iterator<char>(in), {});
  // Reading through the buffer iterators leaves the stream's state alone, so in still tells
  // whether the file opened; an empty golden file counts as different, not as missing.
  if (in && wanted == seen) return {true, {}};

  const auto seenText = beside(golden, ".seen.txt"), seenImage = beside(golden, ".seen.svg");
  std::ofstream(seenText, std::ios::binary) << seen;
  std::ofstream(seenImage, std::ios::binary) << pc.svg();
  std::ostringstream message;
  if (!in) {
    message << "no golden file " << golden.string()
            << " (TORVANE_UPDATE_GOLDEN=1 writes it from the screen)\n";
  } else {
    message << "the screen differs from " << golden.string()
            << " (TORVANE_UPDATE_GOLDEN=1 rewrites it)\n"
            << describeDifferences(wanted, seen);
  }
  message << "the screen as seen: " << seenText.string() << " and " << seenImage.string() << "\n";
  return {false, message.str()};
}

}  // namespace torvane::testkit
