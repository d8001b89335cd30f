#include "torvane/platform/dos/drives.hpp"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/dos/host_errors.hpp"
#include "torvane/platform/machine/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper case of a code page 437 byte: ASCII letters and the accented pairs of the page
// (ü, é, ä, å, ç, æ, ö, ñ).
std::uint8_t foldCase(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 'a' + 'A');
  constexpr std::uint8_t kPairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                        {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& p : kPairs) {
    if (b == p[0]) return p[1];
  }
  return b;
}

std::string folded(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(foldCase(static_cast<std::uint8_t>(c)));
  return out;
}

// A character that may stand in an 8.3 name (the dot separating the parts aside).
bool isNameCharacter(std::uint8_t b) {
  if (b <= 0x20 || b == 0x7F) return false;
  constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
  return kForbidden.find(static_cast<char>(b)) == std::string_view::npos;
}

std::string joinHost(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') {
    return pw->pw_dir;
  }
  return "/";
}

std::vector<std::string> splitHost(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    const std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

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

// The short form of a long name, "~n" numbered so that it is not in `taken` (folded names).
std::string shortForm(std::string_view hostName, std::set<std::string>& taken) {
  std::string name = lossyDos(hostName);
  name.erase(0, name.find_first_not_of('.'));
  std::string base, ext;
  const auto dot = name.rfind('.');
  const std::string_view stem =
      (dot == std::string::npos) ? std::string_view(name) : std::string_view(name).substr(0, dot);
  for (char c : stem) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == '.' || b == ' ') continue;
    base.push_back(isNameCharacter(b) ? static_cast<char>(foldCase(b)) : '_');
  }
  if (dot != std::string::npos) {
    for (char c : std::string_view(name).substr(dot + 1)) {
      const auto b = static_cast<std::uint8_t>(c);
      if (b == ' ') continue;
      if (ext.size() == 3) break;
      ext.push_back(isNameCharacter(b) ? static_cast<char>(foldCase(b)) : '_');
    }
  }
  if (base.empty()) base = "_";
  for (int n = 1;; ++n) {
    const std::string tail = "~" + std::to_string(n);
    std::string candidate = base.substr(0, 8 - std::min<std::size_t>(tail.size(), 7)) + tail;
    if (!ext.empty()) candidate += "." + ext;
    if (taken.insert(folded(candidate)).second) return candidate;
  }
}

// The name in host directory `dir` that `component` (code page 437) stands for when it is
// not there with its exact case: a case-insensitive match (the first in byte order), else
// a short form.
std::optional<std::string> findInDirectory(const std::string& dir, std::string_view component) {
  const std::string want = folded(component);
  std::optional<std::string> best;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      const auto dos = hostNameToDos(name);
      if (dos && folded(*dos) == want && (!best || name < *best)) best = std::string(name);
    }
    closedir(d);
  }
  if (best || component.find('~') == std::string_view::npos) return best;
  std::vector<DosEntry> entries;
  if (listDosDirectory(dir, false, entries) != 0) return std::nullopt;
  for (const auto& e : entries) {
    if (folded(e.dosName) == want) return e.hostName;
  }
  return std::nullopt;
}

// The DOS form of a host name for a path shown to DOS programs: the name itself when it
// has a code page 437 form, else its short form in `parent`.
std::string dosComponent(const std::string& parent, const std::string& hostName) {
  if (auto dos = hostNameToDos(hostName)) return *dos;
  std::vector<DosEntry> entries;
  if (listDosDirectory(parent, false, entries) == 0) {
    for (const auto& e : entries) {
      if (e.hostName == hostName) return e.dosName;
    }
  }
  return lossyDos(hostName);
}

}  // namespace

// ---- Drives -------------------------------------------------------------------------

Drives::Drives() {
  std::string cwd(4096, '\0');
  if (getcwd(cwd.data(), cwd.size()) != nullptr && cwd[0] == '/') {
    cwd.resize(cwd.find('\0'));
    hostDirectory_ = cwd;
  } else {
    hostDirectory_ = "/";
  }
}

int Drives::selectDrive(char letter) {
  if (!isAsciiLetter(letter)) return err::kBadArgument;
  const char d = upper(letter);
  if (d > kHostDrive) return err::kDeviceUnavailable;
  current_ = d;
  return 0;
}

int Drives::changeDirectory(std::string_view name) {
  if (name.empty()) return err::kPathNotFound;
  const HostPath target = resolve(name);
  if (!target) return target.error == err::kFileNotFound ? err::kPathNotFound : target.error;
  struct stat st {};
  if (stat(target.path.c_str(), &st) != 0) {
    const int e = runtimeErrorFromLastErrno();
    return e == err::kFileNotFound ? err::kPathNotFound : e;
  }
  if (!S_ISDIR(st.st_mode)) return err::kPathNotFound;
  hostDirectory_ = target.path;
  return 0;
}

std::string Drives::currentDirectory(char drive) const {
  const char d = drive == 0 ? current_ : upper(drive);
  if (d == 'A' || d == 'B') return std::string(1, d) + ":\\";
  if (d != kHostDrive) return {};
  std::string out = "C:";
  std::string parent = "/";
  const auto parts = splitHost(hostDirectory_);
  for (const auto& p : parts) {
    out += '\\';
    out += dosComponent(parent, p);
    parent = joinHost(parent, p);
  }
  if (parts.empty()) out += '\\';
  return out;
}

HostPath Drives::resolve(std::string_view name) const {
  HostPath r;
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    r.error = err::kBadFileName;
    return r;
  }
  std::string_view rest = name;
  r.drive = current_;
  bool explicitDrive = false;
  if (rest.size() >= 2 && rest[1] == ':' && isAsciiLetter(rest[0])) {
    r.drive = upper(rest[0]);
    rest.remove_prefix(2);
    explicitDrive = true;
  }
  if (r.drive == 'A' || r.drive == 'B') {
    r.error = err::kDiskNotReady;  // empty, or an image whose file system is not reached
    return r;
  }
  if (r.drive != kHostDrive) {
    r.error = err::kDeviceUnavailable;
    return r;
  }

  // Components: the starting directory's (host names, known) and the name's (code page 437).
  struct Part {
    std::string text;
    bool host;
  };
  std::vector<Part> parts;
  std::string start;
  if (!explicitDrive && !rest.empty() && rest[0] == '~' &&
      (rest.size() == 1 || isSeparator(rest[1]))) {
    start = homeDirectory();
    rest.remove_prefix(1);
  } else if (!rest.empty() && isSeparator(rest[0])) {
    start = "/";
  } else {
    start = hostDirectory_;
  }
  for (auto& p : splitHost(start)) parts.push_back({std::move(p), true});
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && isSeparator(rest[i])) ++i;
    const std::size_t begin = i;
    while (i < rest.size() && !isSeparator(rest[i])) ++i;
    const std::string_view c = rest.substr(begin, i - begin);
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back({std::string(c), false});
  }

  std::string path = "/";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const bool last = k + 1 == parts.size();
    std::string hostName = parts[k].host ? parts[k].text : dosNameToHost(parts[k].text);
    std::string candidate = joinHost(path, hostName);
    struct stat st {};
    if (!parts[k].host && lstat(candidate.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        r.error = errno == ENOTDIR ? err::kPathNotFound : runtimeErrorFromLastErrno();
        return r;
      }
      const std::string raw = joinHost(path, parts[k].text);
      if (raw != candidate && isUtf8(parts[k].text) && lstat(raw.c_str(), &st) == 0) {
        candidate = raw;  // a host name handed over as it is
      } else if (auto found = findInDirectory(path, parts[k].text)) {
        candidate = joinHost(path, *found);
      } else if (!last) {
        r.error = err::kPathNotFound;
        return r;
      }
    }
    if (!last) {
      if (stat(candidate.c_str(), &st) != 0) {
        r.error = (errno == EACCES) ? err::kPathFileAccess : err::kPathNotFound;
        return r;
      }
      if (!S_ISDIR(st.st_mode)) {
        r.error = err::kPathNotFound;
        return r;
      }
    }
    path = std::move(candidate);
  }
  r.path = std::move(path);
  return r;
}

void Drives::insertDisk(char drive, std::string imagePath) {
  const char d = upper(drive);
  if (d == 'A' || d == 'B') images_[d - 'A'] = std::move(imagePath);
}

void Drives::ejectDisk(char drive) {
  const char d = upper(drive);
  if (d == 'A' || d == 'B') images_[d - 'A'].reset();
}

std::optional<std::string> Drives::diskImage(char drive) const {
  const char d = upper(drive);
  if (d == 'A' || d == 'B') return images_[d - 'A'];
  return std::nullopt;
}

Drives& drives() { return pc().modules.get<Drives>(); }
Drives& drives(Machine& m) { return m.modules.get<Drives>(); }

// ---- Names --------------------------------------------------------------------------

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
      if (!isNameCharacter(static_cast<std::uint8_t>(c))) return false;
    }
  }
  return true;
}

bool sameDosName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && folded(a) == folded(b);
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

bool matchesDosPattern(std::string_view pattern, std::string_view dosName) {
  // Name and extension as the 11 fields of a directory entry, blank-padded.
  const auto fields = [](std::string_view s, bool isPattern) {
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
        out[at + i++] = static_cast<char>(foldCase(static_cast<std::uint8_t>(c)));
      }
    };
    fill(s.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) fill(s.substr(dot + 1), 8, 3);
    return out;
  };
  if (dosName == "." || dosName == "..") {
    if (pattern == dosName) return true;
    const std::string p = fields(pattern, true);
    return p.substr(0, 8) == std::string(8, '?');
  }
  const std::string p = fields(pattern, true);
  const std::string n = fields(dosName, false);
  for (std::size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

int listDosDirectory(const std::string& hostDir, bool withDots, std::vector<DosEntry>& out) {
  out.clear();
  DIR* d = opendir(hostDir.c_str());
  if (!d) {
    const int e = runtimeErrorFromLastErrno();
    return e == err::kFileNotFound ? err::kPathNotFound : e;
  }
  std::vector<DosEntry> entries;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = joinHost(hostDir, name);
    struct stat st {};
    if (stat(full.c_str(), &st) != 0) continue;  // vanished, or a link to nothing
    DosEntry entry;
    entry.hostName = std::string(name);
    entry.attributes = dosAttributesOf(full, st);
    entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified_s = st.st_mtime;
    entry.hostMode = st.st_mode;
    entries.push_back(std::move(entry));
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.hostName < b.hostName; });

  std::set<std::string> taken;
  std::vector<DosEntry*> longNames;
  for (auto& e : entries) {
    auto dos = hostNameToDos(e.hostName);
    if (dos && fitsShortName(*dos)) {
      e.dosName = std::move(*dos);
      taken.insert(folded(e.dosName));
    } else {
      longNames.push_back(&e);
    }
  }
  for (auto* e : longNames) e->dosName = shortForm(e->hostName, taken);

  if (withDots && hostDir != "/") {
    for (const char* dots : {".", ".."}) {
      const std::string full = joinHost(hostDir, dots);
      struct stat st {};
      if (stat(full.c_str(), &st) != 0) continue;
      DosEntry entry;
      entry.hostName = dots;
      entry.dosName = dots;
      entry.attributes = attr::kDirectory;
      entry.modified_s = st.st_mtime;
      entry.hostMode = st.st_mode;
      out.push_back(std::move(entry));
    }
  }
  for (auto& e : entries) out.push_back(std::move(e));
  return 0;
}

}  // namespace torvane::platform
