/*
 * Serves a DOS drive from a folder of a POSIX host. A DOS path goes through resolve first, which
 * turns it component by component into a host path; stat, open and the calls that make, remove or
 * rename entries then use that path as given. root_ marks the top that ".." cannot climb above,
 * and names_ supplies the lists of host names and DOS names behind lookups, dosPath and the
 * listings. open hands back a HostFile that owns its descriptor and does the reading and writing.
 * System call failures come back as DosError values made from errno.
 */
#include "torvane/platform/dos/host_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/dos/host_directory_names.hpp"
#include "torvane/platform/machine/unique_fd.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/platform/text/utf8.hpp"

namespace torvane::platform {

namespace {

// Adds a slash only where one is missing, so that the root "/" and "A" give "/A" and not "//A". An
// empty directory counts as "/".
std::string joinHost(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

// "/a/b" gives "/a"; "/a" gives "/", as does a path without a slash, so the result is never empty.
std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool isWithin(const std::string& path, const std::string& root) {
  // The root "/" needs its own case: the test below would look for a slash right after it, and
  // "/etc" has an "e" there.
  if (root == "/") return true;
  // A shared prefix is not enough. With root "/srv/dos", the path "/srv/dosbox" starts the same
  // but has "b" at index 8, where a path inside has a slash.
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The kind, size and times come from `st` alone, so a caller that followed a link gets its target
// described; `link` then records that there was one. `path` serves only to find the attributes.
EntryInfo infoOf(const std::string& path, const struct stat& st, bool link = false) {
  EntryInfo info;
  info.kind = S_ISDIR(st.st_mode)   ? EntryKind::Directory
              : S_ISREG(st.st_mode) ? EntryKind::File
                                    : EntryKind::Other;
  // What a host puts in st_size for a directory depends on its file system, so only regular files
  // report a size.
  info.size = info.kind == EntryKind::File ? static_cast<std::uint64_t>(st.st_size) : 0;
  info.attributes = dosAttributesOf(path, st);
  info.modified_s = st.st_mtime;
  info.device = st.st_dev;
  info.inode = st.st_ino;
  info.link = link;
  return info;
}

// Unknown is kept apart from Other because some host file systems record no type at all; such an
// entry may still turn out to be a file or a directory.
NameKind kindOfType(std::uint8_t type) {
  switch (type) {
    case DT_UNKNOWN: return NameKind::Unknown;
    case DT_REG: return NameKind::File;
    case DT_DIR: return NameKind::Directory;
    case DT_LNK: return NameKind::Link;
    default: return NameKind::Other;
  }
}

// What entry `name` of the directory open as `dirFd` leads to, and whether it is a link;
// false when it vanished or leads nowhere. A name the directory records as neither a link
// nor of unknown kind is looked at once.
bool lookAt(int dirFd, const std::string& name, std::uint8_t type, struct stat& st, bool& link) {
  link = false;
  if (type != DT_LNK && type != DT_UNKNOWN) return ::fstatat(dirFd, name.c_str(), &st, 0) == 0;
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  link = S_ISLNK(st.st_mode);
  // For a link, the second look follows it and overwrites `st`, so the caller sees the target's
  // data. A link to nowhere fails here.
  return !link || ::fstatat(dirFd, name.c_str(), &st, 0) == 0;
}

// An open regular file. Each call names its own offset, so the descriptor's file position plays no
// part in reads or plain writes. The path is kept because the attributes are looked up with it.
class HostFile final : public OpenedFile {
 public:
  HostFile(UniqueFd fd, std::string path, bool append)
      : fd_(std::move(fd)), path_(std::move(path)), append_(append) {}

  // Reads on until the buffer is full or the file ends. Reaching the end is no error: the result
  // is None with `got` short, or 0 at or past the end. After an error `got` still counts the bytes
  // read before it.
  DosError readAt(std::int64_t offset0, std::span<char> into, std::size_t& got) override {
    got = 0;
    if (!fd_) return DosError::InvalidHandle;
    while (got < into.size()) {
      const ssize_t n = ::pread(fd_.get(), into.data() + got, into.size() - got,
                                static_cast<off_t>(offset0) + static_cast<off_t>(got));
      if (n < 0) {
        // A signal arrived before any byte was read; the same read is tried again.
        if (errno == EINTR) continue;
        return dosErrorFromLastErrno();
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return DosError::None;
  }

  // `done` is not reset: it is both the starting point and the result, so a new write must come in
  // with 0. With 10 bytes, offset 100 and `done` 3, bytes 3 to 9 go to offset 103 onward.
  DosError writeAt(std::int64_t offset0, std::string_view bytes, std::size_t& done) override {
    if (!fd_) return DosError::InvalidHandle;
    while (done < bytes.size()) {
      const char* from = bytes.data() + done;
      const std::size_t count = bytes.size() - done;
      // In append mode `offset0` is ignored: the descriptor was opened with O_APPEND, so the host
      // puts each write at the end the file has at that moment.
      const ssize_t n = append_ ? ::write(fd_.get(), from, count)
                                : ::pwrite(fd_.get(), from, count,
                                           static_cast<off_t>(offset0) + static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return dosErrorFromLastErrno();
      }
      done += static_cast<std::size_t>(n);
    }
    return DosError::None;
  }

  // Only ever shortens. A file of 100 bytes is cut by length 40, while 100, 200 or a negative
  // length leave it as it is and still succeed.
  DosError truncate(std::int64_t length) override {
    if (!fd_) return DosError::InvalidHandle;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return dosErrorFromLastErrno();
    if (length < 0 || length >= st.st_size) return DosError::None;
    return ::ftruncate(fd_.get(), static_cast<off_t>(length)) == 0 ? DosError::None
                                                                     : dosErrorFromLastErrno();
  }

  DosError length(std::int64_t& bytes) override {
    if (!fd_) return DosError::InvalidHandle;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return dosErrorFromLastErrno();
    bytes = st.st_size;
    return DosError::None;
  }

  // The size, time and identity are those of the open descriptor, even when the name has since
  // been given to another file.
  DosError info(EntryInfo& out) override {
    if (!fd_) return DosError::InvalidHandle;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return dosErrorFromLastErrno();
    out = infoOf(path_, st);
    return DosError::None;
  }

  DosError sync() override {
    if (!fd_) return DosError::InvalidHandle;
    while (::fsync(fd_.get()) != 0) {
      if (errno != EINTR) return dosErrorFromLastErrno();
    }
    return DosError::None;
  }

  // The errno value from closing is passed on, since a host may report a failed delayed write only
  // at this point.
  DosError close() override {
    if (!fd_) return DosError::InvalidHandle;
    return dosErrorFromErrno(fd_.close());
  }

 private:
  UniqueFd fd_;
  std::string path_;
  bool append_;
};

}  // namespace

// Trailing slashes go, so "/srv/dos//" becomes "/srv/dos", while "/" stays and an empty root
// becomes "/". isWithin and the comparisons with root_ depend on this form.
HostFileSystem::HostFileSystem(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  if (root_.empty()) root_.push_back('/');
}

HostFileSystem::Lookup HostFileSystem::findComponent(const std::string& dir,
                                                     const std::string& component,
                                                     std::string& hostName) {
  std::shared_ptr<const DirectoryNames> names;
  // A directory whose names cannot be read counts as one without the name; the cause is not passed
  // on.
  if (failed(names_.get(dir, names))) return Lookup::Missing;
  const std::string want = foldDosCase(component);
  const auto& sameButCase = names->sameButCase(want);
  if (sameButCase.size() == 1) {
    hostName = names->name(sameButCase.front());
    return Lookup::Found;
  }
  // More than one name differs from it by case alone: which one is meant cannot be told.
  if (sameButCase.size() > 1) return Lookup::Ambiguous;
  // A generated alias contains a tilde, so a component without one needs no alias lookup.
  if (component.find('~') == std::string::npos) return Lookup::Missing;
  if (const auto i = names->withDosName(want)) {
    hostName = names->name(*i);
    return Lookup::Found;
  }
  return Lookup::Missing;
}

// Starts at the request's directory, or at the root when none is given, and replaces `path` with
// each component found. Every component but the last must lead to a directory. The last may be
// missing, so that a caller can create it; `out` is set only on success.
DosError HostFileSystem::resolve(const PathRequest& request, std::string& out) {
  std::string path = request.start.empty() ? root_ : request.start;
  const std::size_t n = request.components.size();
  bool exists = true;  // what `path` names is there
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& c = request.components[k];
    const bool last = k + 1 == n;
    if (c == "..") {
      if (path == root_) continue;
      // The parent of what the path leads to, through links, as the host resolves it.
      char real[PATH_MAX];
      // If the real path cannot be had, the parent is taken from the text of the path instead.
      const std::string target = ::realpath(path.c_str(), real) ? std::string(real) : path;
      path = parentOf(target);
      // A link can lead outside the folder: if GAMES points to "/mnt/games", its parent "/mnt" is
      // not within the root, and the walk goes on from the root.
      if (!isWithin(path, root_)) path = root_;
      continue;
    }
    std::string candidate = joinHost(path, dosNameToHost(c));
    struct stat st {};
    // lstat does not follow a final link, so a link to nowhere still counts as an existing name
    // and is not searched for under another case.
    exists = ::lstat(candidate.c_str(), &st) == 0;
    if (!exists) {
      // Only a name that is not there is worth looking for in other spellings; any other failure
      // ends the walk.
      if (errno != ENOENT) {
        return errno == ENOTDIR ? DosError::PathNotFound : dosErrorFromLastErrno();
      }
      const std::string raw = joinHost(path, c);
      std::string hostName;
      // Well-formed UTF-8: most likely a host name handed over as it is.
      if (raw != candidate && isUtf8(c) && ::lstat(raw.c_str(), &st) == 0) {
        candidate = raw;  // a host name handed over as it is
        exists = true;
      } else {
        switch (findComponent(path, c, hostName)) {
          case Lookup::Found:
            candidate = joinHost(path, hostName);
            exists = true;
            break;
          case Lookup::Ambiguous:
            // DOS tells a missing file from a missing directory on the way to it, so the same
            // failure has two codes depending on where the component stands.
            return last ? DosError::FileNotFound : DosError::PathNotFound;
          case Lookup::Missing:
            // A missing last component keeps the candidate made from the DOS name, which is the
            // name a new entry will get.
            if (!last) return DosError::PathNotFound;
            break;
        }
      }
    }
    if (!last || request.trailingSeparator) {
      // stat follows links here, so a link to a directory may stand in the middle of a path or
      // before a closing separator.
      if (!exists || ::stat(candidate.c_str(), &st) != 0) {
        return errno == EACCES ? DosError::AccessDenied : DosError::PathNotFound;
      }
      if (!S_ISDIR(st.st_mode)) return DosError::PathNotFound;
    }
    path = std::move(candidate);
  }
  // Without components the loop has checked nothing, so a request for the starting directory
  // itself is checked here.
  if (n == 0 && request.trailingSeparator) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::PathNotFound;
  }
  out = std::move(path);
  return DosError::None;
}

std::string HostFileSystem::childPath(const std::string& directory, const std::string& name) {
  return joinHost(directory, name);
}

// Walks down from the root and translates each host name in its own directory: with root
// "/srv/dos", "/srv/dos/games/readme.txt" becomes "\GAMES\README.TXT". The root itself, and any
// path outside it, gives "\".
std::string HostFileSystem::dosPath(const std::string& path) {
  if (!isWithin(path, root_)) return "\\";
  std::string out;
  std::string parent = root_;
  // The index of the first name below the root: 1 for "/", and 9 for "/srv/dos", whose 8
  // characters are followed by a slash. For the root itself it lies past the end and the loop does
  // not run.
  std::size_t i = root_ == "/" ? 1 : root_.size() + 1;
  while (i < path.size()) {
    auto slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(i, slash - i);
    i = slash + 1;
    if (name.empty()) continue;
    std::string shown;
    std::shared_ptr<const DirectoryNames> names;
    if (!failed(names_.get(parent, names))) {
      if (const auto at = names->find(name)) shown = names->dosName(*at);
    }
    // The entry is not in the list, or the directory cannot be read: the capitals of its code page
    // 437 form stand in for the listed name.
    if (shown.empty()) shown = foldDosCase(utf8ToCp437(name));
    out += '\\';
    out += shown;
    // The parent keeps host names, because the next lookup needs a real host directory.
    parent = joinHost(parent, name);
  }
  return out.empty() ? "\\" : out;
}

// The first look finds out whether the name is a link, the second replaces its data with the
// target's. A link to nowhere is therefore an error.
DosError HostFileSystem::stat(const std::string& path, EntryInfo& out) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return dosErrorFromLastErrno();
  const bool link = S_ISLNK(st.st_mode);
  if (link && ::stat(path.c_str(), &st) != 0) return dosErrorFromLastErrno();
  out = infoOf(path, st, link);
  return DosError::None;
}

DosError HostFileSystem::open(const std::string& path, const OpenMode& mode, FileHandle& out) {
  // O_NONBLOCK keeps the open from hanging if a FIFO takes the name after the look; O_NOCTTY keeps
  // a terminal from becoming the controlling one.
  constexpr int kAlways = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int access = mode.write ? (mode.read ? O_RDWR : O_WRONLY) : O_RDONLY;
  struct stat st {};
  UniqueFd fd;
  bool created = false;
  if (mode.exclusive && mode.create) {
    // New or nothing: O_EXCL refuses any name that is there, a link to nowhere included.
    int flags = access | O_CREAT | O_EXCL | O_NOFOLLOW | kAlways;
    if (mode.append) flags |= O_APPEND;
    fd = UniqueFd(::open(path.c_str(), flags, 0666));
    if (!fd) return errno == EEXIST ? DosError::FileExists : dosErrorFromLastErrno();
    created = true;
  } else {
    // Look before opening: a FIFO, socket or device is never opened at all.
    const bool existed =
        (mode.noFollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) == 0;
    if (!existed && errno != ENOENT) return dosErrorFromLastErrno();
    if (existed && !S_ISREG(st.st_mode)) return DosError::AccessDenied;
    if (!existed && !mode.create) return DosError::FileNotFound;
    int flags = access | kAlways;
    if (mode.create) flags |= O_CREAT;
    if (mode.append) flags |= O_APPEND;
    if (mode.noFollow) flags |= O_NOFOLLOW;
    fd = UniqueFd(::open(path.c_str(), flags, 0666));
    // With O_NOFOLLOW, ELOOP means that the name is a link, which this mode refuses.
    if (!fd) return errno == ELOOP ? DosError::AccessDenied : dosErrorFromLastErrno();
  }

  // The name may have changed between the look and the open.
  if (::fstat(fd.get(), &st) != 0) return dosErrorFromLastErrno();
  if (!S_ISREG(st.st_mode)) return DosError::AccessDenied;
  // F_SETFL replaces the status flags as a whole, so they are read first and written back without
  // O_NONBLOCK; O_APPEND has to survive this.
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return dosErrorFromLastErrno();
  }
  // Emptying waits until the descriptor is known to be a regular file, which O_TRUNC in the open
  // could not do. A file just made by the exclusive branch is empty already.
  if (mode.truncate && !created && ::ftruncate(fd.get(), 0) != 0) return dosErrorFromLastErrno();
  out = std::make_unique<HostFile>(std::move(fd), path, mode.append);
  return DosError::None;
}

// Takes the names from names_ and looks at each through one directory descriptor, so the looks
// stay in the same directory even if its path is renamed meanwhile.
DosError HostFileSystem::list(const std::string& directory, std::vector<DirEntry>& out) {
  out.clear();
  std::shared_ptr<const DirectoryNames> names;
  if (const DosError e = names_.get(directory, names); failed(e)) return e;
  const UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return dosErrorFromLastErrno();
  out.reserve(names->size());
  for (std::size_t i = 0; i < names->size(); ++i) {
    struct stat st {};
    bool link = false;
    // Vanished since the names were read, or a link to nothing: not listed.
    if (!lookAt(dir.get(), names->name(i), names->kind(i), st, link)) continue;
    DirEntry e;
    e.info = infoOf(joinHost(directory, names->name(i)), st, link);
    e.name = names->name(i);
    e.dosName = names->dosName(i);
    out.push_back(std::move(e));
  }
  return DosError::None;
}

// Looks at no entry, which makes it cheaper than list. Links are reported as links, and entries
// without a recorded type as Unknown.
DosError HostFileSystem::listNames(const std::string& directory, std::vector<DirName>& out) {
  out.clear();
  std::shared_ptr<const DirectoryNames> names;
  if (const DosError e = names_.get(directory, names); failed(e)) return e;
  out.reserve(names->size());
  for (std::size_t i = 0; i < names->size(); ++i) {
    out.push_back({names->name(i), names->dosName(i), kindOfType(names->kind(i))});
  }
  return DosError::None;
}

DosError HostFileSystem::listDirectories(const std::string& directory,
                                         std::vector<DirEntry>& out) {
  out.clear();
  std::shared_ptr<const DirectoryNames> names;
  if (const DosError e = names_.get(directory, names); failed(e)) return e;
  const UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return dosErrorFromLastErrno();
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::uint8_t type = names->kind(i);
    // Only these types can lead to a directory; skipping the others saves a system call for each
    // plain file.
    if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) continue;
    struct stat st {};
    bool link = false;
    if (type == DT_DIR) {  // a directory, no link: its own identity is the one wanted
      if (::fstatat(dir.get(), names->name(i).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    } else if (!lookAt(dir.get(), names->name(i), type, st, link)) {
      continue;
    }
    // Drops links to files, and entries of unknown type that proved to be something else.
    if (!S_ISDIR(st.st_mode)) continue;
    DirEntry e;
    e.name = names->name(i);
    e.dosName = names->dosName(i);
    e.info.kind = EntryKind::Directory;
    // Filled in by hand instead of through infoOf, which would look up the attributes of every
    // directory; only the directory bit is reported here.
    e.info.attributes = attr::kDirectory;
    e.info.modified_s = st.st_mtime;
    e.info.device = st.st_dev;
    e.info.inode = st.st_ino;
    e.info.link = link;
    out.push_back(std::move(e));
  }
  return DosError::None;
}

// Both paths are made real before they are compared, since the root may itself be reached through
// a link. If "/srv/dos" leads to "/data/dos", then a target "/data/dos/GAMES" comes out as
// "/srv/dos/GAMES".
DosError HostFileSystem::canonicalPath(const std::string& path, std::string& out) {
  char real[PATH_MAX];
  char realRoot[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) return DosError::PathNotFound;
  if (::realpath(root_.c_str(), realRoot) == nullptr) return DosError::PathNotFound;
  const std::string target = real, base = realRoot;
  if (!isWithin(target, base)) return DosError::PathNotFound;
  // The same place, written from this drive's root as the drive's other paths are.
  std::string below = base == "/" ? target : target.substr(base.size());
  // When both the base and the target are "/", nothing lies below the root; clearing it avoids a
  // trailing slash after root_.
  if (below == "/") below.clear();
  out = root_ == "/" ? (below.empty() ? "/" : below) : root_ + below;
  return DosError::None;
}

DosError HostFileSystem::makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return DosError::None;
  return errno == EEXIST ? DosError::AccessDenied : dosErrorFromLastErrno();
}

// A missing directory is PathNotFound, not FileNotFound. POSIX allows EEXIST as the answer for a
// directory that is not empty, hence its mapping to AccessDenied.
DosError HostFileSystem::removeDirectory(const std::string& path) {
  if (path == root_) return DosError::AccessDenied;
  if (::rmdir(path.c_str()) == 0) return DosError::None;
  if (errno == ENOENT) return DosError::PathNotFound;
  return errno == EEXIST ? DosError::AccessDenied : dosErrorFromLastErrno();
}

// The checks look at a link's target, but unlink removes the link itself and leaves the target in
// place.
DosError HostFileSystem::removeFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return dosErrorFromLastErrno();
  if (!S_ISREG(st.st_mode)) return DosError::AccessDenied;
  // On the host, unlink depends on the rights to the directory and not on those to the file, so
  // the read-only attribute has to be enforced here.
  if (dosAttributesOf(path, st) & attr::kReadOnly) return DosError::AccessDenied;
  if (::unlink(path.c_str()) != 0) return dosErrorFromLastErrno();
  return DosError::None;
}

DosError HostFileSystem::rename(const std::string& from, const std::string& to) {
  // An existing name is never replaced.
#ifdef __EMSCRIPTEN__
  // The page's in-memory file system has no rename that refuses an existing name; it is
  // this program's alone, so nothing can take the name between the look and the rename.
  struct stat st {};
  // lstat makes a link to nowhere count as an existing name too.
  if (::lstat(to.c_str(), &st) == 0) return DosError::AccessDenied;
  if (::rename(from.c_str(), to.c_str()) == 0) return DosError::None;
#else
  // RENAME_NOREPLACE makes the check and the rename a single step, so no other process can take
  // the new name in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::None;
  }
#endif
  return errno == EEXIST ? DosError::AccessDenied : dosErrorFromLastErrno();
}

DosError HostFileSystem::setAttributes(const std::string& path, std::uint8_t attributes) {
  return setDosAttributes(path, attributes);
}

DosError HostFileSystem::space(std::uint64_t& freeBytes, std::uint64_t& totalBytes) {
  struct statvfs vfs {};
  if (::statvfs(root_.c_str(), &vfs) != 0) return dosErrorFromLastErrno();
  // f_bavail counts the blocks open to ordinary users, without those reserved for root. Widening
  // before the product keeps large volumes from overflowing where the fields have 32 bits.
  freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return DosError::None;
}

// Derived from the host file system's id, so folders on the same file system share a number; 0
// when it cannot be asked.
std::uint32_t HostFileSystem::serialNumber() {
  struct statvfs vfs {};
  if (::statvfs(root_.c_str(), &vfs) != 0) return 0;
  const auto id = static_cast<std::uint64_t>(vfs.f_fsid);  // 32 bits on wasm32
  // Folds the upper half into the lower: 0x0000000100000002 gives 3. A 32-bit id has an upper half
  // of 0 and comes through unchanged.
  return static_cast<std::uint32_t>(id ^ (id >> 32));
}


}  // namespace torvane::platform
