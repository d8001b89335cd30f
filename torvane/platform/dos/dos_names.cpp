#include "torvane/platform/dos/dos_names.hpp"

#include <algorithm>

#include "torvane/platform/text/cp437.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace torvane::platform {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The code page 437 form of a host name with characters that have no byte as "_".
std::string lossyDos(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = nextUtf8(utf8, i);
    const auto b =
        (c < 0x80) ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)) : unicodeToCp437(c);
    out.push_back(b ? static_cast<char>(*b) : '_');
  }
  return out;
}

// Name and extension as the 11 fields of a directory entry, blank-padded and upper case;
// in a pattern "*" fills the rest of its field with "?".
std::string fields(std::string_view s, bool isPattern) {
  std::string out(11, ' ');
  const auto dot = s.find('.');
  const auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    std::size_t i = 0;
    for (char c : part) {
      if (i == width) break;
      if (isPattern && c == '*') {
        while (i < width) out[at + i++] = '?';
        break;
      }
      out[at + i++] = static_cast<char>(foldDosCase(static_cast<std::uint8_t>(c)));
    }
  };
  fill(s.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill(s.substr(dot + 1), 8, 3);
  return out;
}

}  // namespace

std::string dosNameToHost(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      appendUtf8(out, cp437ToUnicode(b));
    }
  }
  return out;
}

std::optional<std::string> hostNameToDos(std::string_view utf8) {
  std::string out = lossyDos(utf8);
  if (dosNameToHost(out) != utf8) return std::nullopt;
  return out;
}

bool fitsShortName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (std::string_view part : {base, ext}) {
    for (char c : part) {
      if (!isDosNameCharacter(static_cast<std::uint8_t>(c))) return false;
    }
  }
  return true;
}

bool isDosNameCharacter(std::uint8_t b) {
  if (b <= 0x20 || b == 0x7F) return false;
  constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
  return kForbidden.find(static_cast<char>(b)) == std::string_view::npos;
}

std::uint8_t foldDosCase(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 'a' + 'A');
  constexpr std::uint8_t kPairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                        {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& p : kPairs) {
    if (b == p[0]) return p[1];
  }
  return b;
}

std::string foldDosCase(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(foldDosCase(static_cast<std::uint8_t>(c)));
  return out;
}

bool sameDosName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && foldDosCase(a) == foldDosCase(b);
}

std::string shortAlias(std::string_view hostName, std::set<std::string>& taken) {
  std::string name = lossyDos(hostName);
  name.erase(0, name.find_first_not_of('.'));
  std::string base, ext;
  const auto dot = name.rfind('.');
  const std::string_view stem =
      (dot == std::string::npos) ? std::string_view(name) : std::string_view(name).substr(0, dot);
  for (char c : stem) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == '.' || b == ' ') continue;
    base.push_back(isDosNameCharacter(b) ? static_cast<char>(foldDosCase(b)) : '_');
  }
  if (dot != std::string::npos) {
    for (char c : std::string_view(name).substr(dot + 1)) {
      const auto b = static_cast<std::uint8_t>(c);
      if (b == ' ') continue;
      if (ext.size() == 3) break;
      ext.push_back(isDosNameCharacter(b) ? static_cast<char>(foldDosCase(b)) : '_');
    }
  }
  if (base.empty()) base = "_";
  // The number comes from the name itself, so that a name keeps its alias when other
  // names come and go beside it; only a name whose alias is taken already moves on.
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : hostName) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  const int first = static_cast<int>(hash % 9);
  for (int k = 0;; ++k) {
    const int n = k < 9 ? 1 + (first + k) % 9 : k + 1;  // ~1..~9 from the name's own, then ~10 on
    const std::string tail = "~" + std::to_string(n);
    std::string candidate = base.substr(0, 8 - std::min<std::size_t>(tail.size(), 7)) + tail;
    if (!ext.empty()) candidate += "." + ext;
    if (taken.insert(foldDosCase(candidate)).second) return candidate;
  }
}

bool hasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::pair<std::string, std::string> splitDirectoryAndName(std::string_view name) {
  const auto sep = name.find_last_of("\\/");
  if (sep != std::string_view::npos) {
    return {std::string(name.substr(0, sep + 1)), std::string(name.substr(sep + 1))};
  }
  if (name.size() >= 2 && name[1] == ':' && isAsciiLetter(name[0])) {
    return {std::string(name.substr(0, 2)), std::string(name.substr(2))};
  }
  return {".", std::string(name)};
}

std::string patternFields(std::string_view pattern) { return fields(pattern, true); }

bool matchesDosPattern(std::string_view pattern, std::string_view dosName) {
  const std::string p = fields(pattern, true);
  // The dots stand in the name field with a blank extension, as in a directory entry, so
  // that "*" and "*.*" find them and "*.TXT" does not.
  std::string n = (dosName == "." || dosName == "..") ? std::string(dosName) : fields(dosName, false);
  n.resize(11, ' ');
  for (std::size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace torvane::platform
