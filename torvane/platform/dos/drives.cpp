/*
 * Maps drive letters to file systems and turns a DOS name into one of those file systems and a
 * path within it. resolve picks the drive, chooses the directory to start from and cuts the rest
 * into components, and the drive's own FileSystem then turns these into a path. changeDirectory
 * builds on it and stores the result as that drive's current directory. Current directories are
 * kept per drive and brought up to date by startDirectory, which the readers of that state go
 * through. drives(m) is the way in, because it attaches the floppy drives before handing out the
 * table.
 */
#include "torvane/platform/dos/drives.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "torvane/platform/dos/fat12_file_system.hpp"
#include "torvane/platform/dos/host_file_system.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isFloppy(char d) { return d == 'A' || d == 'B'; }

// A HOME that is unset or not absolute is passed over for the password database's entry, and "/"
// is the last resort, so the result always begins with a slash.
std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') {
    return pw->pw_dir;
  }
  return "/";
}

// A path too long for the buffer makes getcwd fail and gives "/".
std::string processDirectory() {
  std::string cwd(4096, '\0');
  if (getcwd(cwd.data(), cwd.size()) != nullptr && cwd[0] == '/') {
    cwd.resize(cwd.find('\0'));
    return cwd;
  }
  return "/";
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isHostFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The components of a name after its drive and start, and whether it ends in a separator.
void splitComponents(std::string_view rest, PathRequest& request) {
  std::size_t i = 0;
  bool endsInSeparator = false;
  while (i < rest.size()) {
    while (i < rest.size() && isSeparator(rest[i])) ++i;
    const std::size_t begin = i;
    while (i < rest.size() && !isSeparator(rest[i])) ++i;
    const std::string_view c = rest.substr(begin, i - begin);
    if (c.empty()) {
      endsInSeparator = true;
      continue;
    }
    // "A\B" ends without a separator, while "A\B\" and "A\." both count as ending in one. A "." is
    // dropped here, but ".." is passed on as a component.
    endsInSeparator = c == "." || i < rest.size();
    if (c != ".") request.components.emplace_back(c);
  }
  request.trailingSeparator = endsInSeparator && !rest.empty();
}

}  // namespace

Drives::Drives() {
  auto host = std::make_unique<HostFileSystem>("/");
  // C:'s current directory is the process's when C: is first used (empty until then).
  drives_[kHostDrive - 'A'] = {std::move(host), std::string()};
}

Drives::~Drives() = default;

// Null stands both for a character outside A to Z and for a letter without a file system.
const Drives::Drive* Drives::drive(char d) const {
  if (d < 'A' || d > 'Z') return nullptr;
  const Drive& slot = drives_[static_cast<std::size_t>(d - 'A')];
  return slot.fs ? &slot : nullptr;
}

Drives::Drive* Drives::drive(char d) {
  return const_cast<Drive*>(static_cast<const Drives&>(*this).drive(d));
}

DosError Drives::unreachable(char d) const {
  if (drive(d)) return DosError::None;
  return isFloppy(d) ? DosError::NotReady : DosError::InvalidDrive;
}

void Drives::attachFloppies(Machine& m) {
  if (floppiesAttached_) return;
  // Set once for good, so that later calls do not replace what mount or unmount has since done to
  // A: or B:.
  floppiesAttached_ = true;
  for (int i = 0; i < FloppyDrives::kCount; ++i) {
    FloppyDrive& floppy = m.floppies.drive(i);
    Drive& slot = drives_[static_cast<std::size_t>(i)];
    slot.fs = std::make_unique<Fat12FileSystem>(floppy);
    slot.directory = slot.fs->root();
    slot.disk = &floppy;
    slot.diskGeneration = floppy.generation();
  }
}

// Writes to the slot although it is const: an empty directory is filled in on first use, and a
// changed disk generation sends the drive back to its root, since the old directory belonged to
// the previous disk.
const std::string& Drives::startDirectory(const Drive& slot) const {
  if (slot.directory.empty()) slot.directory = processDirectory();
  if (slot.disk && slot.disk->generation() != slot.diskGeneration) {
    slot.diskGeneration = slot.disk->generation();
    slot.directory = slot.fs->root();
  }
  return slot.directory;
}

DosError Drives::selectDrive(char letter) {
  if (!isAsciiLetter(letter)) return DosError::InvalidParameter;
  const char d = upper(letter);
  // A floppy letter may become current even with no file system behind it; resolve then reports
  // NotReady.
  if (!isFloppy(d) && !drive(d)) return DosError::InvalidDrive;
  current_ = d;
  return DosError::None;
}

DosError Drives::changeDirectory(std::string_view name) {
  if (name.empty()) return DosError::PathNotFound;
  const Location target = resolve(name);
  if (!target) {
    // A missing directory is reported as a missing path, not as a missing file.
    return target.error == DosError::FileNotFound ? DosError::PathNotFound : target.error;
  }
  EntryInfo info;
  if (const DosError e = target.fs->stat(target.path, info); failed(e)) {
    return e == DosError::FileNotFound ? DosError::PathNotFound : e;
  }
  if (info.kind != EntryKind::Directory) return DosError::PathNotFound;
  drive(target.drive)->directory = target.path;
  return DosError::None;
}

// Letter 0 means the current drive. An unknown drive gives an empty string, which function 47h
// recognises by its length of less than 3.
std::string Drives::currentDirectory(char letter) const {
  const char d = letter == 0 ? current_ : upper(letter);
  const Drive* slot = drive(d);
  if (!slot) return isFloppy(d) ? std::string(1, d) + ":\\" : std::string();
  return std::string(1, d) + ":" + slot->fs->dosPath(startDirectory(*slot));
}

Location Drives::resolve(std::string_view name) const {
  Location r;
  // A NUL inside the name would end it early in calls that take C strings, and so name another
  // file.
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    r.error = DosError::InvalidName;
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
  if (const DosError e = unreachable(r.drive); failed(e)) {
    r.error = e;
    return r;
  }
  const Drive& slot = *drive(r.drive);
  const std::string& current = startDirectory(slot);  // also notices a new disk
  PathRequest request;
  // "~" means the home directory only without a drive letter, on a host drive rooted at "/", and
  // alone or before a separator: "~\TEXTE" starts there, while "~1.TXT" and "C:~\TEXTE" are
  // ordinary names.
  if (!explicitDrive && r.drive == kHostDrive && slot.fs->root() == "/" && !rest.empty() &&
      rest[0] == '~' && (rest.size() == 1 || isSeparator(rest[1]))) {
    request.start = homeDirectory();
    rest.remove_prefix(1);
  } else if (!rest.empty() && isSeparator(rest[0])) {
    request.start = slot.fs->root();
  } else {
    request.start = current;
  }
  splitComponents(rest, request);
  r.error = slot.fs->resolve(request, r.path);
  // The file system is filled in only on success.
  if (!failed(r.error)) r.fs = slot.fs.get();
  return r;
}

Drives::Position Drives::position() const {
  Position p;
  p.current = current_;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    if (drives_[i].fs) p.directories[i] = {drives_[i].fs.get(), startDirectory(drives_[i])};
  }
  return p;
}

void Drives::restore(const Position& p) {
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    Drive& slot = drives_[i];
    // The saved pointer is only compared, never followed: a directory goes back only to the file
    // system it was taken from, not to another one mounted on the letter since.
    if (slot.fs && slot.fs.get() == p.directories[i].first) slot.directory = p.directories[i].second;
  }
  if (isFloppy(p.current) || drive(p.current)) current_ = p.current;
}

void Drives::mount(char letter, std::unique_ptr<FileSystem> fs) {
  const char d = upper(letter);
  if (d < 'A' || d > 'Z' || !fs) return;
  Drive& slot = drives_[static_cast<std::size_t>(d - 'A')];
  // The root must be read before the move, which leaves fs null. The assignment after it destroys
  // the letter's previous file system, so pointers to that one from resolve or fileSystem must not
  // be used afterwards.
  slot.directory = fs->root();
  slot.fs = std::move(fs);
}

DosError Drives::mountHostFolder(char letter, const std::string& hostFolder) {
  if (!isAsciiLetter(letter)) return DosError::InvalidParameter;
  char real[PATH_MAX];
  // realpath settles links and ".." once, at mounting, so the drive's root is a canonical absolute
  // path.
  if (!isHostFolder(hostFolder) || ::realpath(hostFolder.c_str(), real) == nullptr) {
    return DosError::PathNotFound;
  }
  mount(letter, std::make_unique<HostFileSystem>(real));
  return DosError::None;
}

void Drives::unmount(char letter) {
  const char d = upper(letter);
  if (d < 'A' || d > 'Z') return;
  drives_[static_cast<std::size_t>(d - 'A')] = {};
  // The current drive must not stay on a letter that has gone, except for a floppy letter, which
  // selectDrive accepts without a file system too.
  if (current_ == d && !isFloppy(d)) current_ = kHostDrive;
}

FileSystem* Drives::fileSystem(char letter) const {
  const Drive* slot = drive(upper(letter));
  return slot ? slot->fs.get() : nullptr;
}

Drives& drives(Machine& m) {
  Drives& d = m.modules.get<Drives>();
  d.attachFloppies(m);
  return d;
}
Drives& drives() { return drives(pc()); }

}  // namespace torvane::platform
