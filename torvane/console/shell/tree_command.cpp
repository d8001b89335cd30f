// The interpreter's "tree": every directory below a start, in the form the DOS version
// gives it.
#include <string>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/shell/shell_commands.hpp"
#include "torvane/console/shell/tree_walk.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace {

using namespace platform::literals;
using platform::DirEntry;
using platform::EntryInfo;
using platform::EntryKind;
using platform::FileSystem;

constexpr const char* kLineEnd = "\r\n";
// Version 3.30 reports major 3 and gets the "Suchweg:" blocks; version 4.00 reports 4 and gets the
// line drawing.
constexpr int kNewFormMajor = 4;

// DOS function 30h returns the major version in AL and the minor one in AH, so AL alone decides
// the form.
int dosMajorVersion() {
  platform::Registers r;
  r.setAh(0x30);
  platform::pc().interrupt(0x21, r);
  return r.al();
}

constexpr const char* kUnit = "Verzeichnisse";

using Place = TreeWalk::Place;

// Lines with line drawings: `prefix` holds "│   " or "    " for each level above.
void drawLevel(TreeWalk& walk, const Place& place, const std::vector<DirEntry>& dirs,
               std::string& prefix, ShellCall& call) {
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    const bool last = i + 1 == dirs.size();
    call.output += prefix + (last ? "└───"_cp437 : "├───"_cp437) + dirs[i].dosName + kLineEnd;
    call.step(kUnit);
    const auto next = walk.enter(place, dirs[i]);
    // A refused entry keeps its line but gets nothing below it. Since enter() added nothing to the
    // walk's path, there is no leave() to match.
    if (!next) continue;
    const auto below = walk.subdirectories(*next);
    // The bar goes on only while more siblings follow. Both pieces must be four bytes, one per
    // screen cell, because the resize below takes off exactly 4; in UTF-8 the bar piece would be 6
    // bytes long.
    prefix += last ? std::string("    ") : "│   "_cp437;
    drawLevel(walk, *next, below, prefix, call);
    prefix.resize(prefix.size() - 4);
    walk.leave();
  }
}

// "Suchweg:" blocks, one per directory in walk order.
void listLevel(TreeWalk& walk, const Place& place, const std::vector<DirEntry>& dirs,
               ShellCall& call) {
  for (const auto& d : dirs) {
    // Entered before its block is written, because the block names the directories below. A
    // refused entry leaves that list empty and so shows "Keine".
    const auto next = walk.enter(place, d);
    std::vector<DirEntry> below;
    if (next) below = walk.subdirectories(*next);
    std::string path = place.dos;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += d.dosName;
    call.output += "Suchweg: " + path + kLineEnd + kLineEnd;
    std::string names;
    // Further names are indented by 20 spaces, the width of "Unterverzeichnisse: ", so that they
    // stand under the first.
    for (const auto& b : below) names += (names.empty() ? "" : "\r\n                    ") + b.dosName;
    call.output += "Unterverzeichnisse: " + (names.empty() ? std::string("Keine") : names) +
                   kLineEnd + kLineEnd;
    call.step(kUnit);
    if (!next) continue;
    listLevel(walk, *next, below, call);
    walk.leave();
  }
}

}  // namespace

void treeCommand(ShellCall& call) {
  const std::string arg = argumentsWithoutSwitches(call);
  const platform::Location start = platform::drives().resolve(arg.empty() ? "." : arg);
  EntryInfo info;
  platform::DosError error = start.error;
  // stat runs only when the start resolved, and its result then replaces start.error; the checks
  // below therefore see whichever step failed. A start that is a file counts as a path not found.
  if (start && !platform::failed(error = start.fs->stat(start.path, info)) &&
      info.kind != EntryKind::Directory) {
    error = platform::DosError::PathNotFound;
  }
  if (platform::failed(error)) {
    if (error == platform::DosError::FileNotFound) error = platform::DosError::PathNotFound;
    call.output += errorText(runErrorFromDos(error)) + kLineEnd;
    return;
  }
  FileSystem& fs = *start.fs;
  const std::string drive = std::string(1, start.drive) + ":";
  TreeWalk walk(fs, start.path, info);
  const auto top = walk.subdirectories(walk.start());
  std::string& out = call.output;
  if (dosMajorVersion() < kNewFormMajor) {
    out += "Auflistung der Verzeichnisse" + std::string(kLineEnd) + kLineEnd;
    listLevel(walk, walk.start(), top, call);
    return;
  }
  const std::uint32_t serial = fs.serialNumber();
  out += "Auflistung der Verzeichnisse von Laufwerk " + drive + kLineEnd;
  out += "Datenträgernummer: "_cp437 + serialNumberText(serial) + kLineEnd;
  // Without an argument the line is "C:."; with one it is the drive and the full DOS path, as in
  // "C:\GAMES".
  out += (arg.empty() ? drive + "." : drive + walk.start().dos) + kLineEnd;
  if (top.empty()) {
    out += "Es existieren keine Unterverzeichnisse" + std::string(kLineEnd);
    return;
  }
  std::string prefix;
  drawLevel(walk, walk.start(), top, prefix, call);
}

}  // namespace torvane::console
