/*
 * Decides by device, file identity and resolved path which directories a listing goes into. The
 * caller reads a place with subdirectories(), offers its entries to enter() and calls leave() once
 * for each place it got back. The current path grows and shrinks with these calls, but the set of
 * link targets only grows, so a target entered in one branch stays closed for the rest of the
 * walk.
 */
#include "torvane/console/shell/tree_walk.hpp"

namespace torvane::console {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// True when `path` is `base` or lies below it (host paths and image paths alike).
bool isWithin(const std::string& path, const std::string& base) {
  if (path.size() < base.size() || path.compare(0, base.size(), base) != 0) return false;
  if (path.size() == base.size()) return true;
  // The match must end at a separator: /data/games2 begins with /data/games but does not lie below
  // it.
  return isSeparator(base.back()) || isSeparator(path[base.size()]);
}

}  // namespace

TreeWalk::TreeWalk(platform::FileSystem& fs, const std::string& start,
                   const platform::EntryInfo& startInfo)
    : fs_(fs), device_(startInfo.device) {
  std::string canonical;
  start_.path = platform::failed(fs.canonicalPath(start, canonical)) ? start : canonical;
  start_.dos = fs.dosPath(start);
  path_.push_back(startInfo);
}

std::vector<platform::DirEntry> TreeWalk::subdirectories(const Place& place) {
  std::vector<platform::DirEntry> dirs;
  if (platform::failed(fs_.listDirectories(place.path, dirs))) dirs.clear();
  return dirs;
}

bool TreeWalk::entered(const std::string& path) const {
  if (throughLinks_.empty()) return false;
  if (throughLinks_.count(path) != 0) return true;
  // Tries each parent in turn: /ext/a/b looks up /ext/a, then /ext. It stops before index 0, so
  // the empty string is not looked up.
  for (std::size_t i = path.size(); i-- > 1;) {
    if (isSeparator(path[i]) && throughLinks_.count(path.substr(0, i)) != 0) return true;
  }
  return false;
}

std::optional<TreeWalk::Place> TreeWalk::enter(const Place& place,
                                               const platform::DirEntry& entry) {
  if (entry.info.device != device_) return std::nullopt;  // another file system
  for (const auto& p : path_) {
    if (p.sameFileAs(entry.info)) return std::nullopt;  // back up the walk's own path
  }
  Place next;
  next.dos = place.dos;
  if (next.dos.empty() || next.dos.back() != '\\') next.dos += '\\';
  next.dos += entry.dosName;
  const std::string child = fs_.childPath(place.path, entry.name);
  if (entry.info.link) {
    std::string target;
    if (platform::failed(fs_.canonicalPath(child, target))) return std::nullopt;  // off the drive
    if (isWithin(target, start_.path)) return std::nullopt;  // walked at its own place
    if (isWithin(place.path, target)) return std::nullopt;   // above the walk: a loop
    if (entered(target)) return std::nullopt;                // walked through a link already
    throughLinks_.insert(target);
    next.path = std::move(target);
  } else {
    // An exact match is enough here, because the walk comes down one level at a time and meets a
    // link's target before anything below it. After a link to /ext/a, a later link to /ext is
    // entered, but its child /ext/a is not.
    if (!throughLinks_.empty() && throughLinks_.count(child) != 0) return std::nullopt;
    next.path = child;
  }
  path_.push_back(entry.info);
  return next;
}

void TreeWalk::leave() {
  if (path_.size() > 1) path_.pop_back();
}

}  // namespace torvane::console
