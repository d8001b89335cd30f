#include "torvane/platform/terminal/terminfo.hpp"

extern "C" {
#include <unibilium.h>
}

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace torvane::platform {

namespace {

struct UnibiDeleter {
  void operator()(unibi_term* t) const { unibi_destroy(t); }
};
using Entry = std::unique_ptr<unibi_term, UnibiDeleter>;

// The system's terminfo directories, after any in TERMINFO_DIRS.
std::vector<std::string> systemDirectories() {
  std::vector<std::string> dirs;
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest(list);
    for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
      if (colon != 0) dirs.emplace_back(rest.substr(0, colon));
      rest.remove_prefix(colon + 1);
    }
    if (!rest.empty()) dirs.emplace_back(rest);
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    dirs.emplace_back(d);
  }
  return dirs;
}

Entry entryOf(const std::string& term) {
  if (term.empty() || term[0] == '.' || term.find('/') != std::string::npos) return nullptr;
  errno = 0;
  Entry entry(unibi_from_term(term.c_str()));
  if (entry || errno == ENOENT) return entry;
  // unibilium gives up at the first place it may not read, such as the ~/.terminfo of
  // another user's home kept by su; the terminfo library goes on to the system's
  // directories, and so does this.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const auto& dir : systemDirectories()) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      entry.reset(unibi_from_file((dir + "/" + sub + "/" + term).c_str()));
      if (entry) return entry;
    }
  }
  return nullptr;
}

// The key a capability name (without "key_") stands for; false for names that are no key
// here (keypad corners, scroll keys and the like). An "s" before a name is Shift with it.
bool keyOfName(std::string_view name, KeyString& k) {
  using Key = KeyString::Key;
  static constexpr struct {
    std::string_view name;
    Key key;
  } kNames[] = {
      {"backspace", Key::Backspace}, {"beg", Key::Begin},     {"btab", Key::Tab},
      {"dc", Key::Delete},           {"down", Key::Down},     {"end", Key::End},
      {"enter", Key::Enter},         {"find", Key::Home},     {"home", Key::Home},
      {"ic", Key::Insert},           {"left", Key::Left},     {"next", Key::PageDown},
      {"npage", Key::PageDown},      {"ppage", Key::PageUp},  {"previous", Key::PageUp},
      {"right", Key::Right},         {"select", Key::End},    {"up", Key::Up},
      // Keys of other keyboards: read, and dropped.
      {"cancel", Key::Other},        {"clear", Key::Other},   {"close", Key::Other},
      {"command", Key::Other},       {"copy", Key::Other},    {"exit", Key::Other},
      {"help", Key::Other},          {"mark", Key::Other},    {"message", Key::Other},
      {"move", Key::Other},          {"open", Key::Other},    {"options", Key::Other},
      {"print", Key::Other},         {"redo", Key::Other},    {"reference", Key::Other},
      {"refresh", Key::Other},       {"replace", Key::Other}, {"restart", Key::Other},
      {"resume", Key::Other},        {"save", Key::Other},    {"suspend", Key::Other},
      {"undo", Key::Other},
  };
  for (const auto& n : kNames) {
    if (n.name == name) {
      k.key = n.key;
      k.shift = k.shift || name == "btab";
      return true;
    }
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::isdigit(static_cast<unsigned char>(name[1])) != 0 &&
      (name.size() == 2 || std::isdigit(static_cast<unsigned char>(name[2])) != 0)) {
    k.key = Key::Function;
    k.function = std::atoi(std::string(name.substr(1)).c_str());
    return true;
  }
  if (name.size() > 1 && name[0] == 's' && !k.shift) {
    k.shift = true;
    return keyOfName(name.substr(1), k);
  }
  return false;
}

}  // namespace

bool terminfoKnows(const std::string& term) { return entryOf(term) != nullptr; }

KeyStrings terminfoKeyStrings(const std::string& term) {
  KeyStrings out;
  const Entry entry = entryOf(term);
  if (!entry) return out;
  for (int i = unibi_string_begin_ + 1; i < unibi_string_end_; ++i) {
    const auto cap = static_cast<unibi_string>(i);
    const std::string_view name = unibi_name_str(cap);
    if (name.substr(0, 4) != "key_" || name == "key_mouse") continue;
    const char* value = unibi_get_str(entry.get(), cap);
    if (value == nullptr || *value == '\0') continue;
    KeyString k;
    if (!keyOfName(name.substr(4), k)) continue;
    k.bytes = value;
    out.push_back(std::move(k));
  }
  return out;
}

}  // namespace torvane::platform
