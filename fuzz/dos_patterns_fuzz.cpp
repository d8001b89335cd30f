// Feeds arbitrary patterns and names to DOS pattern matching and name comparison. The
// input is the pattern, a NUL, and the name. Checks: case never matters, "*.*" and
// "????????.???" match every valid 8.3 name, a valid name without wildcards matches
// itself, and splitting a path leaves no separator in its last component.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"

namespace {

using torvane::fuzz::check;
namespace platform = torvane::platform;

std::string upperAscii(std::string s) {
  for (auto& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const auto nul = in.find('\0');
  const std::string pattern(in.substr(0, nul));
  const std::string name(nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1));

  const bool match = platform::matchesDosPattern(pattern, name);
  check(platform::matchesDosPattern(upperAscii(pattern), name) == match);
  check(platform::matchesDosPattern(pattern, upperAscii(name)) == match);
  check(platform::sameDosName(pattern, name) == platform::sameDosName(name, pattern));
  check(platform::hasWildcards(pattern) == (pattern.find_first_of("*?") != std::string::npos));
  if (platform::fitsShortName(name)) {
    check(platform::matchesDosPattern("*.*", name));
    check(platform::matchesDosPattern("????????.???", name));
    if (!platform::hasWildcards(name)) check(platform::matchesDosPattern(name, name));
  }
  const auto [directory, last] = platform::splitDirectoryAndName(pattern);
  check(last.find_first_of("\\/") == std::string::npos);
  (void)directory;
  return 0;
}
