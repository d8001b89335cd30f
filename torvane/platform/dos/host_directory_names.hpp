#pragma once
/// \file
/// \ingroup dos
/// The names of host directories and the DOS names they show (dosNamesOf, dos_names.hpp),
/// worked out once per change of a directory and kept for the directories used last, so
/// that finding one name by its alias in a directory of 20,000 costs a lookup, not a
/// listing.
///
/// A kept listing serves while the directory's identity and time stamps (device, inode,
/// change and modification time) are what they were when it was read. A directory that
/// changed shortly before it was read cannot be told apart from one that changes again
/// within the same tick of its file system's clock: such a listing is not kept but read
/// again at each use, until its change lies a safe window back (a tenth of a second on
/// file systems with fine time stamps, two seconds elsewhere). At most kKeptNames names
/// are kept in all; the directories used longest ago go first.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// One directory's names, sorted as bytes, with the DOS name and the kind the directory
/// itself records (a d_type: DT_DIR, DT_REG, DT_LNK, ..., or DT_UNKNOWN) of each.
class DirectoryNames {
 public:
  /// The names of a directory and the kind of each (in the same order); they are sorted here.
  DirectoryNames(std::vector<std::string> names, std::vector<std::uint8_t> kinds);

  /// The number of names.
  std::size_t size() const { return names_.size(); }
  /// Name `i` (UTF-8).
  const std::string& name(std::size_t i) const { return names_[i]; }
  /// The DOS name of name `i` (code page 437).
  const std::string& dosName(std::size_t i) const { return dosNames_[i]; }
  /// The kind of name `i`, as the directory records it.
  std::uint8_t kind(std::size_t i) const { return kinds_[i]; }

  /// The index of host name `hostName`.
  std::optional<std::size_t> find(std::string_view hostName) const;
  /// The indexes of the names whose code page 437 form, letters folded to capitals, is
  /// `folded` (a name typed in another case).
  const std::vector<std::size_t>& sameButCase(const std::string& folded) const;
  /// The index of the name whose DOS name is `folded` (capitals).
  std::optional<std::size_t> withDosName(const std::string& folded) const;

 private:
  void index() const;

  std::vector<std::string> names_, dosNames_;
  std::vector<std::uint8_t> kinds_;
  // Built at the first lookup by a DOS name or by case.
  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string, std::vector<std::size_t>> byFolded_;
  mutable std::unordered_map<std::string, std::size_t> byDosName_;
};

/// The kept listings of host directories (see above), those of one HostFileSystem.
class HostDirectoryNames {
 public:
  /// The most names kept in all.
  static constexpr std::size_t kKeptNames = 100'000;

  /// The names of host directory `dir`: PathNotFound when it is not a directory, or the
  /// error that stops its reading.
  DosError get(const std::string& dir, std::shared_ptr<const DirectoryNames>& out);

 private:
  struct Stamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t changed_ns = 0, modified_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Kept {
    Stamp stamp;
    std::shared_ptr<const DirectoryNames> names;
    std::list<std::string>::iterator use;
  };
  DosError read(const std::string& dir, std::shared_ptr<const DirectoryNames>& out, Stamp& stamp,
                bool& keep);
  void keep(const std::string& dir, const Stamp& stamp,
            std::shared_ptr<const DirectoryNames> names);

  std::list<std::string> uses_;  // most recently used first
  std::unordered_map<std::string, Kept> kept_;
  std::size_t keptNames_ = 0;
};

/// @}
}  // namespace torvane::platform
