/*
 * Reads host directories into sorted, immutable name lists and keeps those that can be trusted to
 * show a later change in their time stamps. A lookup starts in `get`, which compares a fresh
 * stat() with the kept stamp and either shares the kept list or calls `read` and perhaps `keep`.
 * The map, the list of uses and the running count of names describe the same kept listings and
 * have to change together. Within one list, the maps for DOS names are built when first needed.
 */
#include "torvane/platform/dos/host_directory_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <numeric>

#include "torvane/platform/dos/dos_names.hpp"

namespace torvane::platform {

namespace {

constexpr std::int64_t kFineWindow_ns = 100'000'000;      // a tenth of a second
constexpr std::int64_t kCoarseWindow_ns = 2'000'000'000;  // two seconds

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Wall-clock time, because it is compared with file time stamps; a monotonic clock has another
// origin.
std::int64_t realNow_ns() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return nanoseconds(t);
}

// The numbers statfs gives the file systems that stamp changes to the nanosecond from the
// kernel's clock (the kernel's own, as linux/magic.h has them; a C library without that
// header, as Emscripten's, reports none of them).
constexpr unsigned long kFineClockFileSystems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x01021994,  // tmpfs
    0x9123683E,  // btrfs
    0x58465342,  // xfs
    0xF2F52010,  // f2fs
    0x794C7630,  // overlayfs
};

// How far back a change must lie before a listing read after it may be kept: the file
// systems that stamp changes to the nanosecond from the kernel's clock need no more than
// its tick; on any other the clock may be coarser (FAT: two seconds) or another machine's.
std::int64_t safeWindow_ns(int fd) {
  struct statfs fs {};
  // A file system that cannot be identified gets the longer window, which costs extra reading but
  // never a stale listing.
  if (::fstatfs(fd, &fs) != 0) return kCoarseWindow_ns;
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kFineClockFileSystems), std::end(kFineClockFileSystems), type) !=
                 std::end(kFineClockFileSystems)
             ? kFineWindow_ns
             : kCoarseWindow_ns;
}

// Here the missing name is the directory itself, which DOS reports as a path not found. Call it
// before anything else can change errno.
DosError directoryError() {
  const DosError e = dosErrorFromLastErrno();
  return e == DosError::FileNotFound ? DosError::PathNotFound : e;
}

}  // namespace

DirectoryNames::DirectoryNames(std::vector<std::string> names, std::vector<std::uint8_t> kinds) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting indexes instead of names keeps each kind with its name: for "b", "a" the order is 1,
  // 0, and both vectors are then filled by it.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  names_.reserve(names.size());
  kinds_.reserve(names.size());
  for (const std::size_t i : order) {
    names_.push_back(std::move(names[i]));
    kinds_.push_back(kinds[i]);
  }
  dosNames_ = dosNamesOf(names_);
}

std::optional<std::size_t> DirectoryNames::find(std::string_view hostName) const {
  // Binary search relies on the byte order made by the constructor; the match is exact, case
  // included.
  const auto at = std::lower_bound(names_.begin(), names_.end(), hostName);
  if (at == names_.end() || *at != hostName) return std::nullopt;
  return static_cast<std::size_t>(at - names_.begin());
}

// Fills mutable maps from const lookups, so callers sharing one object between threads must not
// let the first such lookups overlap.
void DirectoryNames::index() const {
  if (indexed_) return;
  indexed_ = true;
  byDosName_.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // emplace leaves an existing key alone, so the lowest index wins should a DOS name occur
    // twice.
    byDosName_.emplace(dosNames_[i], i);
    // Names differing only in case share one entry, their indexes ascending. A name without a code
    // page 437 form is left out and is reached through its exact name or its DOS name.
    if (const auto dos = hostNameToDos(names_[i])) byFolded_[foldDosCase(*dos)].push_back(i);
  }
}

const std::vector<std::size_t>& DirectoryNames::sameButCase(const std::string& folded) const {
  static const std::vector<std::size_t> kNone;
  index();
  const auto it = byFolded_.find(folded);
  return it == byFolded_.end() ? kNone : it->second;
}

std::optional<std::size_t> DirectoryNames::withDosName(const std::string& folded) const {
  index();
  const auto it = byDosName_.find(folded);
  if (it == byDosName_.end()) return std::nullopt;
  return it->second;
}

DosError HostDirectoryNames::get(const std::string& dir,
                                 std::shared_ptr<const DirectoryNames>& out) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return directoryError();
  if (!S_ISDIR(st.st_mode)) return DosError::PathNotFound;
  const Stamp now{st.st_dev, st.st_ino, nanoseconds(st.st_ctim), nanoseconds(st.st_mtim)};
  if (const auto it = kept_.find(dir); it != kept_.end()) {
    if (it->second.stamp == now) {
      // Moves the node to the front without copying; the iterator stored in `use` stays valid.
      uses_.splice(uses_.begin(), uses_, it->second.use);
      out = it->second.names;
      return DosError::None;
    }
    // The stamp differs, so the old listing leaves all three records before the directory is read
    // again; `it` must be erased last, as the other steps use it.
    keptNames_ -= it->second.names->size();
    uses_.erase(it->second.use);
    kept_.erase(it);
  }
  Stamp stamp;
  bool keepIt = false;
  if (const DosError e = read(dir, out, stamp, keepIt); failed(e)) return e;
  if (keepIt) keep(dir, stamp, out);
  return DosError::None;
}

DosError HostDirectoryNames::read(const std::string& dir,
                                  std::shared_ptr<const DirectoryNames>& out, Stamp& stamp,
                                  bool& keepIt) {
  // Taken before the directory is opened, so that a change made during the reading cannot appear
  // older than it is.
  const std::int64_t started_ns = realNow_ns();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return directoryError();
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    const DosError e = dosErrorFromLastErrno();
    ::close(fd);
    return e;
  }
  const std::int64_t window_ns = safeWindow_ns(fd);
  // On success the stream owns `fd` and closedir closes it; on failure it still has to be closed
  // here, after errno has been turned into an error.
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const DosError e = dosErrorFromLastErrno();
    ::close(fd);
    return e;
  }
  std::vector<std::string> names;
  std::vector<std::uint8_t> kinds;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
    kinds.push_back(e->d_type);
  }
  struct stat after {};
  const bool steady = ::fstat(::dirfd(d), &after) == 0;
  ::closedir(d);

  stamp = {before.st_dev, before.st_ino, nanoseconds(before.st_ctim), nanoseconds(before.st_mtim)};
  const Stamp end{after.st_dev, after.st_ino, nanoseconds(after.st_ctim),
                  nanoseconds(after.st_mtim)};
  // Equal stamps before and after rule out a visible change during the reading; the window rules
  // out one hidden in the same clock tick. With a window of 0.1 s, a change at 10.00 s is too
  // recent for a reading begun at 10.05 s, but not for one begun at 10.20 s.
  keepIt = steady && end == stamp && stamp.changed_ns + window_ns < started_ns &&
           stamp.modified_ns + window_ns < started_ns;
  out = std::make_shared<const DirectoryNames>(std::move(names), std::move(kinds));
  return DosError::None;
}

void HostDirectoryNames::keep(const std::string& dir, const Stamp& stamp,
                              std::shared_ptr<const DirectoryNames> names) {
  // A listing above the limit would push out every other one and then itself.
  if (names->size() > kKeptNames) return;
  keptNames_ += names->size();
  uses_.push_front(dir);
  // `use` must point at the node just pushed. `get` has already removed any older entry for `dir`,
  // so no second node remains for it.
  kept_[dir] = Kept{stamp, std::move(names), uses_.begin()};
  // With 60,000 names kept and 50,000 added, the oldest listings go until 100,000 or fewer remain.
  // The new one is at the front and fits alone, so it survives. Callers still holding a dropped
  // listing keep it alive through their shared_ptr.
  while (keptNames_ > kKeptNames && !uses_.empty()) {
    const auto it = kept_.find(uses_.back());
    keptNames_ -= it->second.names->size();
    kept_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace torvane::platform
