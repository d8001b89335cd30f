/*
 * Default versions of three FileSystem operations, for file systems with no cheaper way of their
 * own. Two of them run the virtual `list` and narrow its result, so they keep its order and pass
 * on its errors, with `out` left empty.
 */
#include "torvane/platform/dos/file_system.hpp"

namespace torvane::platform {

DosError FileSystem::listNames(const std::string& directory, std::vector<DirName>& out) {
  out.clear();
  std::vector<DirEntry> entries;
  if (const DosError e = list(directory, entries); failed(e)) return e;
  out.reserve(entries.size());
  for (auto& e : entries) {
    // The link flag is tested first because `info.kind` describes the target: a link to a
    // directory must come out as Link, not Directory.
    const NameKind kind = e.info.link                           ? NameKind::Link
                          : e.info.kind == EntryKind::Directory ? NameKind::Directory
                          : e.info.kind == EntryKind::File      ? NameKind::File
                                                                : NameKind::Other;
    out.push_back({std::move(e.name), std::move(e.dosName), kind});
  }
  return DosError::None;
}

DosError FileSystem::listDirectories(const std::string& directory, std::vector<DirEntry>& out) {
  out.clear();
  std::vector<DirEntry> entries;
  if (const DosError e = list(directory, entries); failed(e)) return e;
  for (auto& e : entries) {
    // Links to directories pass this test too, as `kind` follows the link.
    if (e.info.kind == EntryKind::Directory) out.push_back(std::move(e));
  }
  return DosError::None;
}

DosError FileSystem::canonicalPath(const std::string& path, std::string& out) {
  out = path;  // a file system without links: every path is its own
  return DosError::None;
}

}  // namespace torvane::platform
