// The interpreter's "dir": a directory's entries in the columns that programs read back.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace {

using namespace platform::literals;
using platform::DirEntry;
using platform::EntryKind;

constexpr const char* kLineEnd = "\r\n";

std::string padRight(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string padLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// "dd.mm.yy  hh:mm" in local time.
std::string stamp(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return "01.01.80   0:00";
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d  %2d:%02d", tm.tm_mday, tm.tm_mon + 1,
                tm.tm_year % 100, tm.tm_hour, tm.tm_min);
  return text;
}

// One entry: name 1..8, a blank, extension 10..12, size 13..22 or "<DIR>" in 14..18.
std::string entryLine(const DirEntry& e) {
  std::string name = e.dosName, ext;
  if (name != "." && name != "..") {
    if (const auto dot = name.find('.'); dot != std::string::npos) {
      ext = name.substr(dot + 1);
      name.resize(dot);
    }
  }
  const std::string size = e.info.kind == EntryKind::Directory
                               ? std::string(" <DIR>    ")
                               : padLeft(std::to_string(e.info.size), 10);
  return padRight(name, 8) + " " + padRight(ext, 3) + size + " " + stamp(e.info.modified_s);
}

// The directory and the pattern a "dir" argument names.
bool directoryAndPattern(const std::string& arg, std::string& dir, std::string& pattern) {
  auto [dirPart, last] = platform::splitDirectoryAndName(arg);
  if (last.empty() || last == "." || last == "..") {
    dir = arg;
    pattern = "*.*";
    return true;
  }
  if (!platform::hasWildcards(last)) {
    // A directory lists its entries; any other name lists itself.
    const platform::Location at = platform::drives().resolve(arg);
    platform::EntryInfo info;
    if (at && !platform::failed(at.fs->stat(at.path, info)) && info.kind == EntryKind::Directory) {
      dir = arg;
      pattern = "*.*";
      return true;
    }
  }
  dir = dirPart;
  pattern = last;
  return true;
}

bool matches(const DirEntry& e, const std::string& pattern) {
  if (platform::matchesDosPattern(pattern, e.dosName)) return true;
  if (platform::hasWildcards(pattern)) return false;
  const auto asDos = platform::hostNameToDos(e.name);
  return asDos && platform::sameDosName(*asDos, pattern);
}

// The directory a "dir" lists, or the error it writes instead: a name that is no
// directory, or names nothing, is "path not found".
platform::DosError directoryToList(const std::string& dirName, platform::Location& dir,
                                   platform::EntryInfo& info) {
  dir = platform::drives().resolve(dirName);
  platform::DosError error = dir.error;
  if (dir) {
    error = dir.fs->stat(dir.path, info);
    if (!platform::failed(error) && info.kind != EntryKind::Directory) {
      error = platform::DosError::PathNotFound;
    }
  }
  return error == platform::DosError::FileNotFound ? platform::DosError::PathNotFound : error;
}

// The six head lines: an empty line, the label, the serial number, an empty line, the
// directory, an empty line.
void headLines(platform::FileSystem& fs, const platform::Location& dir, std::string& out) {
  const std::string drive(1, dir.drive);
  const std::string label = fs.label();
  out += kLineEnd;
  out += label.empty() ? " Datenträger in Laufwerk "_cp437 + drive + " hat keine Bezeichnung"
                       : " Datenträger in Laufwerk "_cp437 + drive + " ist " + label;
  out += kLineEnd;
  out += " Datenträgernummer: "_cp437 + serialNumberText(fs.serialNumber()) + kLineEnd;
  out += kLineEnd;
  out += " Verzeichnis von " + drive + ":" + fs.dosPath(dir.path) + kLineEnd;
  out += kLineEnd;
}

// The lines of the entries shown and what they add up to.
struct Listed {
  std::size_t shown = 0, files = 0;
  std::uint64_t bytes = 0;
  void add(const DirEntry& e, std::string& out) {
    if (e.info.attributes & (platform::attr::kHidden | platform::attr::kSystem)) return;
    out += entryLine(e) + kLineEnd;
    ++shown;
    if (e.info.kind != EntryKind::Directory) {
      ++files;
      bytes += e.info.size;
    }
  }
};

// One line per entry that matches and is neither hidden nor system: "." and ".." first
// outside the root, then the directory's own, each looked at only when its name matches.
// One step per entry shown. False, with the error written, when the directory cannot be read.
bool entryLines(ShellCall& call, platform::FileSystem& fs, const platform::Location& dir,
                const platform::EntryInfo& info, const std::string& pattern, Listed& listed) {
  if (dir.path != fs.root()) {
    for (const char* dots : {".", ".."}) {
      DirEntry e{dots, dots, info};
      e.info.kind = EntryKind::Directory;
      if (matches(e, pattern)) listed.add(e, call.output);
    }
  }
  std::vector<platform::DirName> names;
  if (const auto e = fs.listNames(dir.path, names); platform::failed(e)) {
    call.output += errorText(runErrorFromDos(e)) + kLineEnd;
    return false;
  }
  for (auto& n : names) {
    DirEntry e{std::move(n.name), std::move(n.dosName), {}};
    if (!matches(e, pattern)) continue;
    // Gone since the names were read, or a link to nothing: not shown.
    if (platform::failed(fs.stat(fs.childPath(dir.path, e.name), e.info))) continue;
    listed.add(e, call.output);
    call.step("Dateien");
  }
  return true;
}

// The number of files and their bytes, and the free bytes.
void summaryLines(platform::FileSystem& fs, const Listed& listed, std::string& out) {
  std::uint64_t freeBytes = 0, totalBytes = 0;
  (void)fs.space(freeBytes, totalBytes);
  out += padLeft(std::to_string(listed.files), 9) + " Datei(en)" +
         padLeft(std::to_string(listed.bytes), 11) + " Byte" + kLineEnd;
  out += padLeft(std::to_string(freeBytes), 23) + " Byte frei" + kLineEnd;
}

}  // namespace

void dirCommand(ShellCall& call) {
  std::string arg = argumentsWithoutSwitches(call);  // switches change nothing here
  if (arg.empty()) arg = ".";
  std::string dirName, pattern;
  directoryAndPattern(arg, dirName, pattern);
  platform::Location dir;
  platform::EntryInfo info;
  if (const auto error = directoryToList(dirName, dir, info); platform::failed(error)) {
    call.output += errorText(runErrorFromDos(error)) + kLineEnd;
    return;
  }
  headLines(*dir.fs, dir, call.output);
  Listed listed;
  if (!entryLines(call, *dir.fs, dir, info, pattern, listed)) return;
  if (listed.shown == 0) {
    call.output += "Datei nicht gefunden" + std::string(kLineEnd);
    return;
  }
  summaryLines(*dir.fs, listed, call.output);
}

}  // namespace torvane::console
