#include "torvane/platform/dos/dos_names.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(utf8);  // ASCII is the same in both
  }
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

namespace {

// What a host name's aliases are made of: the first valid characters of its stem and of
// its extension in capitals, and the number the name itself chooses first.
struct AliasParts {
  std::string base, ext;
  int first = 0;  // 0..8: the name tries ~(first + 1) first
};

AliasParts aliasParts(std::string_view hostName) {
  AliasParts p;
  std::string name = lossyDos(hostName);
  name.erase(0, name.find_first_not_of('.'));
  const auto dot = name.rfind('.');
  const std::string_view stem =
      (dot == std::string::npos) ? std::string_view(name) : std::string_view(name).substr(0, dot);
  for (char c : stem) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == '.' || b == ' ') continue;
    p.base.push_back(isDosNameCharacter(b) ? static_cast<char>(foldDosCase(b)) : '_');
  }
  if (dot != std::string::npos) {
    for (char c : std::string_view(name).substr(dot + 1)) {
      const auto b = static_cast<std::uint8_t>(c);
      if (b == ' ') continue;
      if (p.ext.size() == 3) break;
      p.ext.push_back(isDosNameCharacter(b) ? static_cast<char>(foldDosCase(b)) : '_');
    }
  }
  if (p.base.empty()) p.base = "_";
  // The number comes from the name itself, so that a name keeps its alias when other
  // names come and go beside it; only a name whose alias is taken already moves on.
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : hostName) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  p.first = static_cast<int>(hash % 9);
  return p;
}

// The stem an alias with `digits` digits keeps: the alias stays at 8 characters.
std::string aliasStem(const AliasParts& p, std::size_t digits) {
  return p.base.substr(0, 8 - std::min<std::size_t>(digits + 1, 7));
}

std::string aliasWith(const std::string& stem, std::uint64_t n, const std::string& ext) {
  std::string alias = stem + "~" + std::to_string(n);
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

// Hands out aliases unique among the names taken so far (in their folded form). The
// numbers ~1..~9 come in the order the name chooses; from ~10 on, the lowest free number
// of the alias's stem, found from where the last search of that stem stopped: every
// taken alias is stepped over at most once, so N names cost O(N) lookups however many
// share a stem.
class AliasAllocator {
 public:
  bool take(const std::string& folded) { return taken_.insert(folded).second; }

  std::string alias(std::string_view hostName) {
    const AliasParts p = aliasParts(hostName);
    const std::string stem1 = aliasStem(p, 1);
    for (int k = 0; k < 9; ++k) {
      std::string candidate = aliasWith(stem1, static_cast<std::uint64_t>(1 + (p.first + k) % 9), p.ext);
      if (take(candidate)) return candidate;
    }
    std::uint64_t low = 10;
    for (std::size_t digits = 2;; ++digits, low *= 10) {
      const std::string stem = aliasStem(p, digits);
      std::string key = stem;
      key.push_back('\0');
      key += p.ext;
      key.push_back(static_cast<char>('0' + digits));
      const auto at = next_.try_emplace(std::move(key), low).first;
      for (std::uint64_t& n = at->second; n < low * 10; ++n) {
        std::string candidate = aliasWith(stem, n, p.ext);
        if (take(candidate)) {
          ++n;
          return candidate;
        }
      }
    }
  }

 private:
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, std::uint64_t> next_;  // stem, extension, digits: the next number to try
};

}  // namespace

std::string shortAlias(std::string_view hostName, std::set<std::string>& taken) {
  const AliasParts p = aliasParts(hostName);
  for (int k = 0;; ++k) {
    const auto n = static_cast<std::uint64_t>(k < 9 ? 1 + (p.first + k) % 9 : k + 1);
    std::string candidate = aliasWith(aliasStem(p, std::to_string(n).size()), n, p.ext);
    if (taken.insert(foldDosCase(candidate)).second) return candidate;
  }
}

std::optional<std::string> plainDosName(std::string_view hostName) {
  auto dos = hostNameToDos(hostName);
  if (!dos || !fitsShortName(*dos)) return std::nullopt;
  return foldDosCase(*dos);
}

std::vector<std::string> dosNamesOf(const std::vector<std::string>& hostNames) {
  std::vector<std::string> out(hostNames.size());
  // The names that could show their capitals, by those capitals.
  std::unordered_map<std::string, std::vector<std::size_t>> byCapitals;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (auto plain = plainDosName(hostNames[i])) byCapitals[std::move(*plain)].push_back(i);
  }
  AliasAllocator aliases;
  for (auto& [capitals, group] : byCapitals) {
    for (const std::size_t i : group) {
      // Of names that share capitals, only the one that is exactly them keeps them.
      if (group.size() == 1 || hostNames[i] == dosNameToHost(capitals)) {
        out[i] = capitals;
        aliases.take(capitals);
      }
    }
  }
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (out[i].empty()) out[i] = aliases.alias(hostNames[i]);
  }
  return out;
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
