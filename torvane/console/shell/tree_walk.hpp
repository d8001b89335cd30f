#pragma once
/// \file
/// \ingroup interpreter
/// The walk of a directory tree on a drive's file system as the "tree" command makes it.
/// A host tree is a graph, not a tree: links lead anywhere, mounts bring other file
/// systems. The walk lists every subdirectory it meets and goes into each directory at
/// most once:
///
/// - a directory on another file system (a mount point) is listed, not entered;
/// - a link to a directory is listed where it stands, as a directory; it is entered only
///   when it leads out of the tree being listed (a directory inside is walked at its own
///   place), stays on the drive and its file system, and leads neither back up the walk's
///   own path nor to a place entered through another link before;
/// - a directory reached through a link is not entered again at its own place.
///
/// What it keeps is the path it is on and the places it entered through links, so its
/// memory follows the depth of the tree and the number of links, not the number of
/// directories.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "torvane/platform/dos/file_system.hpp"

namespace torvane::console {
/// \addtogroup interpreter
/// @{

/// The walk of one directory tree (see above): where it is, what it lists, where it goes in.
class TreeWalk {
 public:
  /// Where the walk is: a directory's path on the file system (with links resolved) and its
  /// DOS path from the drive's root.
  struct Place {
    /// The file system's path, links resolved.
    std::string path;
    /// The DOS path from the drive's root.
    std::string dos;
  };

  /// A walk from `start` (a directory path of `fs`, `startInfo` its stat).
  TreeWalk(platform::FileSystem& fs, const std::string& start,
           const platform::EntryInfo& startInfo);

  /// Where the walk starts.
  const Place& start() const { return start_; }

  /// The subdirectories of `place` to list, in the file system's order; none when it cannot
  /// be read.
  std::vector<platform::DirEntry> subdirectories(const Place& place);

  /// Where the walk goes when it enters `entry` of `place`, or nothing when it does not
  /// (see above). Each place returned must be left again with leave(), innermost first.
  std::optional<Place> enter(const Place& place, const platform::DirEntry& entry);
  /// Leaves the place entered last, back to the one it was entered from.
  void leave();

 private:
  bool entered(const std::string& path) const;

  platform::FileSystem& fs_;
  std::uint64_t device_;
  Place start_;
  std::vector<platform::EntryInfo> path_;         // the directories the walk is in
  std::unordered_set<std::string> throughLinks_;  // the places entered through links
};

/// @}
}  // namespace torvane::console
