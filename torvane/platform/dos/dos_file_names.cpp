// Interrupt 21h, the functions on file names: delete, rename, and the long-name delete that
// takes a pattern. On failure carry is set and AX holds the DOS error code.
//
//   41h delete         DS:DX name                        A regular file only (a directory
//                                                        or anything else is AccessDenied,
//                                                        a read-only file too). A link is
//                                                        removed itself, never what it
//                                                        leads to.
//   56h rename         DS:DX old name, ES:DI new name    Never replaces: a new name that is
//                                                        taken is AccessDenied. Both names
//                                                        on one drive (else AccessDenied:
//                                                        nothing moves between drives).
//   7141h delete       DS:DX name or pattern, SI 0: a    Every regular file that the pattern
//   (long names)       name as 41h; SI 1: * and ? in     names (* and ? as a directory
//                      the last component, CL search     search matches them, and a long
//                      attributes, CH attributes a       name given in full), in the order
//                      file must have                    of the directory; hidden and
//                                                        system files only when CL has
//                                                        their bit. A read-only file stops
//                                                        it (AccessDenied): it and the files
//                                                        after it stay. No match:
//                                                        FileNotFound; no such directory:
//                                                        PathNotFound.
//
// Names with * or ? (outside 7141h with SI 1) are InvalidName.
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform {

namespace {

DosError deleteByName(Machine& m, const std::string& name) {
  if (hasWildcards(name)) return DosError::InvalidName;
  const Location at = drives(m).resolve(name);
  if (!at) return at.error;
  return at.fs->removeFile(at.path);
}

// The directory part of a pattern as a file system and path.
DosError locateDirectory(Machine& m, const std::string& dirName, Location& dir) {
  dir = drives(m).resolve(dirName);
  if (!dir) return dir.error == DosError::FileNotFound ? DosError::PathNotFound : dir.error;
  EntryInfo info;
  if (failed(dir.fs->stat(dir.path, info)) || info.kind != EntryKind::Directory) {
    return DosError::PathNotFound;
  }
  return DosError::None;
}

// The regular files of `entries` that the pattern names, with the attributes asked for.
std::vector<const DirEntry*> matchingFiles(const std::vector<DirEntry>& entries,
                                           const std::string& pattern, std::uint8_t search,
                                           std::uint8_t required) {
  constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem;
  std::vector<const DirEntry*> matches;
  for (const auto& e : entries) {
    if (e.info.kind != EntryKind::File) continue;
    if (e.info.attributes & kSpecial & ~search) continue;
    if ((e.info.attributes & required) != required) continue;
    bool match = matchesDosPattern(pattern, e.dosName);
    if (!match && !hasWildcards(pattern)) {
      const auto asDos = hostNameToDos(e.name);
      match = asDos && sameDosName(*asDos, pattern);
    }
    if (match) matches.push_back(&e);
  }
  return matches;
}

DosError deletePattern(Machine& m, const std::string& pattern, std::uint8_t search,
                       std::uint8_t required) {
  const auto [dirName, filePattern] = splitDirectoryAndName(pattern);
  Location dir;
  if (const DosError e = locateDirectory(m, dirName, dir); failed(e)) return e;
  if (filePattern.empty()) return DosError::FileNotFound;
  std::vector<DirEntry> entries;
  if (const DosError e = dir.fs->list(dir.path, entries); failed(e)) return e;
  const auto matches = matchingFiles(entries, filePattern, search, required);
  if (matches.empty()) return DosError::FileNotFound;
  for (const auto* e : matches) {
    if (e->info.attributes & attr::kReadOnly) return DosError::AccessDenied;
    const DosError r = dir.fs->removeFile(dir.fs->childPath(dir.path, e->name));
    if (failed(r) && r != DosError::FileNotFound) return r;  // gone meanwhile: as asked
  }
  return DosError::None;
}

}  // namespace

void deleteFile(Machine& m, Registers& r) {
  std::string name;
  if (!longNameAt(m, r.ds, r.dx, name)) return reportResult(r, DosError::InvalidName);
  reportResult(r, deleteByName(m, name));
}

void renameFile(Machine& m, Registers& r) {
  std::string from, to;
  if (!longNameAt(m, r.ds, r.dx, from) || !longNameAt(m, r.es, r.di, to) || hasWildcards(from) ||
      hasWildcards(to)) {
    return reportResult(r, DosError::InvalidName);
  }
  const Location a = drives(m).resolve(from);
  if (!a) return reportResult(r, a.error);
  const Location b = drives(m).resolve(to);
  if (!b) return reportResult(r, b.error);
  if (a.fs != b.fs) return reportResult(r, DosError::AccessDenied);
  reportResult(r, a.fs->rename(a.path, b.path));
}

void deleteMatching(Machine& m, Registers& r) {
  std::string name;
  if (!longNameAt(m, r.ds, r.dx, name)) return reportResult(r, DosError::InvalidName);
  switch (r.si) {
    case 0:
      return reportResult(r, deleteByName(m, name));
    case 1:
      return reportResult(r, deletePattern(m, name, r.cl(), r.ch()));
    default:
      return reportResult(r, DosError::InvalidParameter);
  }
}

}  // namespace torvane::platform
