// The interpreter's "tree": every directory below a start, in the form the DOS version
// gives it.
#include <string>
#include <vector>

#include "torvane/console/errors.hpp"
#include "torvane/console/shell_commands.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/machine/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

namespace {

using namespace platform::literals;
using platform::DirEntry;
using platform::EntryInfo;
using platform::EntryKind;
using platform::FileSystem;

constexpr const char* kLineEnd = "\r\n";
constexpr int kNewFormMajor = 4;

int dosMajorVersion() {
  platform::Registers r;
  r.setAh(0x30);
  platform::pc().interrupt(0x21, r);
  return r.al();
}

// The walk of one file system: a directory's subdirectories in the file system's order,
// each entered once, never one that lies on another file system or is one of the
// directories the walk is already in (a link back up).
class TreeWalk {
 public:
  TreeWalk(FileSystem& fs, const EntryInfo& start) : fs_(fs), device_(start.device) {
    path_.push_back(start);
  }

  // The directories in `dir` that the walk may enter.
  std::vector<DirEntry> subdirectories(const std::string& dir) {
    std::vector<DirEntry> entries, dirs;
    if (platform::failed(fs_.list(dir, entries))) return dirs;
    for (auto& e : entries) {
      if (e.info.kind != EntryKind::Directory || e.info.device != device_) continue;
      bool onPath = false;
      for (const auto& p : path_) onPath = onPath || p.sameFileAs(e.info);
      if (!onPath) dirs.push_back(std::move(e));
    }
    return dirs;
  }
  void enter(const EntryInfo& info) { path_.push_back(info); }
  void leave() { path_.pop_back(); }
  FileSystem& fs() { return fs_; }

 private:
  FileSystem& fs_;
  std::uint64_t device_;
  std::vector<EntryInfo> path_;  // the directories the walk is in, the start first
};

// Lines with line drawings: `prefix` holds "│   " or "    " for each level above.
void drawLevel(TreeWalk& walk, const std::string& dir, const std::string& prefix,
               std::string& out, bool& any) {
  const auto dirs = walk.subdirectories(dir);
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    const bool last = i + 1 == dirs.size();
    any = true;
    out += prefix + (last ? "└───"_cp437 : "├───"_cp437) + dirs[i].dosName + kLineEnd;
    walk.enter(dirs[i].info);
    drawLevel(walk, walk.fs().childPath(dir, dirs[i].name),
              prefix + (last ? std::string("    ") : "│   "_cp437), out, any);
    walk.leave();
  }
}

// "Suchweg:" blocks, one per directory in walk order.
void listLevel(TreeWalk& walk, const std::string& dir, std::string& out) {
  const auto dirs = walk.subdirectories(dir);
  for (const auto& d : dirs) {
    const std::string path = walk.fs().childPath(dir, d.name);
    out += "Suchweg: " + walk.fs().dosPath(path) + kLineEnd + kLineEnd;
    walk.enter(d.info);
    const auto below = walk.subdirectories(path);
    std::string names;
    for (const auto& b : below) names += (names.empty() ? "" : "\r\n                    ") + b.dosName;
    out += "Unterverzeichnisse: " + (names.empty() ? std::string("Keine") : names) + kLineEnd +
           kLineEnd;
    listLevel(walk, path, out);
    walk.leave();
  }
}

}  // namespace

void treeCommand(ShellCall& call) {
  const std::string arg = argumentsWithoutSwitches(call);
  const platform::Location start = platform::drives().resolve(arg.empty() ? "." : arg);
  EntryInfo info;
  platform::DosError error = start.error;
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
  TreeWalk walk(fs, info);
  std::string& out = call.output;
  if (dosMajorVersion() < kNewFormMajor) {
    out += "Auflistung der Verzeichnisse" + std::string(kLineEnd) + kLineEnd;
    listLevel(walk, start.path, out);
    return;
  }
  const std::uint32_t serial = fs.serialNumber();
  out += "Auflistung der Verzeichnisse von Laufwerk " + drive + kLineEnd;
  out += "Datenträgernummer: "_cp437 + serialNumberText(serial) + kLineEnd;
  out += (arg.empty() ? drive + "." : drive + fs.dosPath(start.path)) + kLineEnd;
  bool any = false;
  drawLevel(walk, start.path, "", out, any);
  if (!any) out += "Es existieren keine Unterverzeichnisse" + std::string(kLineEnd);
}

}  // namespace torvane::console
