#pragma once
/// \file
/// \ingroup dos
/// The file system behind a drive: what the DOS services and the console's numbered files
/// ask of it. Host folders are one implementation (host_file_system.hpp), the FAT12 file
/// system of a floppy image another; tests add one that injects faults. Every operation
/// returns DosError::None or the DOS error that stopped it (dos_errors.hpp), and never
/// throws.
///
/// Paths are the file system's own, absolute: a host path ("/home/me/q.sav", UTF-8) for
/// host folders, "\DIR\NAME.EXT" (code page 437) inside an image. Drives (drives.hpp)
/// turn the names programs use into them with `resolve`.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// What a name leads to: a regular file, a directory, or anything else (a device, a FIFO,
/// a socket, a link that leads nowhere).
enum class EntryKind { File, Directory, Other };

/// What a name leads to (links followed).
struct EntryInfo {
  /// What the name leads to.
  EntryKind kind = EntryKind::Other;
  std::uint64_t size = 0;       ///< bytes; 0 for a directory
  std::uint8_t attributes = 0;  ///< DOS attribute bits (file_attributes.hpp)
  std::int64_t modified_s = 0;  ///< seconds since the epoch
  ///@{
  /// Two entries with equal identities are the same file (device and inode on the host,
  /// the first cluster or directory slot inside an image).
  std::uint64_t device = 0, inode = 0;
  ///@}
  /// The name itself is a symbolic link; the fields above describe what it leads to.
  bool link = false;
  /// True when `o` is the same file: equal identities.
  bool sameFileAs(const EntryInfo& o) const { return device == o.device && inode == o.inode; }
};

/// One entry of a directory as DOS programs see it.
struct DirEntry {
  std::string name;     ///< the file system's own name: a host name (UTF-8), or the 8.3 name
  std::string dosName;  ///< code page 437, 8.3: the name itself, or a short alias "LONGNA~1.TXT"
  /// What the entry leads to.
  EntryInfo info;
};

/// What a directory itself records of an entry, without a look at the entry.
enum class NameKind : std::uint8_t { Unknown, File, Directory, Link, Other };

/// One name of a directory, as `listNames` gives it: no look at what it leads to yet.
struct DirName {
  /// The file system's own name, as DirEntry::name.
  std::string name;
  /// The DOS name, as DirEntry::dosName.
  std::string dosName;
  /// What the directory records of the entry.
  NameKind kind = NameKind::Unknown;
};

/// How a file is opened. Create makes a missing file; Truncate empties an existing one;
/// Append puts every write at the end. Exclusive (with Create) makes a new file or fails
/// with FileExists when anything holds the name already: a file, a directory, a link (even
/// one that leads nowhere); it never follows a link. NoFollow refuses a name that is a
/// symbolic link (AccessDenied) instead of opening what it leads to.
struct OpenMode {
  /// Opened for reading.
  bool read = true;
  /// Opened for writing.
  bool write = false;
  /// A missing file is made.
  bool create = false;
  /// An existing file is emptied.
  bool truncate = false;
  /// Every write goes to the end.
  bool append = false;
  /// With create: a new file only (see above).
  bool exclusive = false;
  /// A name that is a symbolic link is refused.
  bool noFollow = false;
};

/// An open file, owned by its handle. Positions are byte offsets from 0. Destroying a file
/// that was not closed closes it without reporting: close() is the one place where a
/// failure to store the data is reported.
class OpenedFile {
 public:
  virtual ~OpenedFile() = default;
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  /// Reads up to into.size() bytes at offset0; `got` says how many the file held there.
  virtual DosError readAt(std::int64_t offset0, std::span<char> into, std::size_t& got) = 0;
  /// Writes bytes[done..] at offset0 (for an Append file: at the end), advancing `done`,
  /// so that a retry after a partial write goes on where it stopped. Writing past the end
  /// lengthens the file; a gap reads as NUL.
  virtual DosError writeAt(std::int64_t offset0, std::string_view bytes, std::size_t& done) = 0;
  /// The file's length in bytes.
  virtual DosError length(std::int64_t& bytes) = 0;
  /// Cuts the file to `length` bytes; a file no longer than that stays as it is.
  virtual DosError truncate(std::int64_t length) = 0;
  /// What the open file is, as stat tells it of a name.
  virtual DosError info(EntryInfo& out) = 0;
  /// Makes everything written so far durable.
  virtual DosError sync() = 0;
  /// Gives the file back; afterwards every operation fails with InvalidHandle.
  virtual DosError close() = 0;
};
/// The owner of an open file.
using FileHandle = std::unique_ptr<OpenedFile>;

/// The start of a name and its components, as Drives hands them to `resolve`.
struct PathRequest {
  std::string start;                    ///< the file system's path the name starts from
  std::vector<std::string> components;  ///< code page 437, in order; "." left out, ".." kept
  bool trailingSeparator = false;       ///< the name ended in `\` or "/" (or \\.)
};

/// A drive's file system (see above).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// The path a name names: every component but the last must be an existing directory
  /// (else PathNotFound); the last need not exist. A component that is not there with its
  /// exact case is looked for case-insensitively, then among the short aliases; when only
  /// case-insensitive matches exist and there is more than one, the name is ambiguous
  /// (FileNotFound for the last component, PathNotFound before it). ".." goes to the parent
  /// of the directory reached so far, as the system itself resolves it, and never above the
  /// root. A trailing separator after something that is not a directory is PathNotFound.
  virtual DosError resolve(const PathRequest& request, std::string& path) = 0;
  /// The path as DOS programs see it, from the drive's root: "\GAMES\LONGNA~1".
  virtual std::string dosPath(const std::string& path) = 0;
  /// The root directory's path.
  virtual std::string root() = 0;
  /// The path of entry `name` (as `list` gives it) in directory `directory`.
  virtual std::string childPath(const std::string& directory, const std::string& name) = 0;

  /// What `path` leads to, links followed: FileNotFound or PathNotFound when nothing is
  /// there.
  virtual DosError stat(const std::string& path, EntryInfo& out) = 0;
  /// Opens a regular file only: a directory or anything else is AccessDenied. A missing
  /// file is FileNotFound unless `mode.create`.
  virtual DosError open(const std::string& path, const OpenMode& mode, FileHandle& out) = 0;
  /// The entries of a directory, in a stable order, with aliases unique in it; "." and ".."
  /// are not listed.
  virtual DosError list(const std::string& directory, std::vector<DirEntry>& out) = 0;
  /// The names of a directory as `list` gives them, in the same order, without looking at
  /// the entries: cheap where a directory keeps its names apart from what they name.
  virtual DosError listNames(const std::string& directory, std::vector<DirName>& out);
  /// The entries of a directory that lead to directories (links to them included, with
  /// `link` set), in list order, with their kind, link flag and identity; sizes and
  /// attributes are not read.
  virtual DosError listDirectories(const std::string& directory, std::vector<DirEntry>& out);
  /// `path` with every link on the way resolved, as the file system's path from the same
  /// root; PathNotFound when that leads off the drive (or nowhere).
  virtual DosError canonicalPath(const std::string& path, std::string& out);
  /// Makes directory `path`; AccessDenied when the name is taken.
  virtual DosError makeDirectory(const std::string& path) = 0;
  /// Removes the empty directory `path`; AccessDenied for one that is not empty, or the root.
  virtual DosError removeDirectory(const std::string& path) = 0;
  /// Removes the regular file `path` (for a link to one, the link); AccessDenied for a
  /// read-only file and for anything that is no regular file.
  virtual DosError removeFile(const std::string& path) = 0;
  /// Gives `from` the name `to`; a name that is taken is never replaced.
  virtual DosError rename(const std::string& from, const std::string& to) = 0;
  /// Gives `path` the DOS attribute bits `attributes` (file_attributes.hpp).
  virtual DosError setAttributes(const std::string& path, std::uint8_t attributes) = 0;
  /// Bytes free and in all, for listings; 0 and 0 where the file system cannot tell.
  virtual DosError space(std::uint64_t& freeBytes, std::uint64_t& totalBytes) = 0;
  /// The volume label (empty when there is none) and serial number (0: none).
  virtual std::string label() { return {}; }
  /// The volume's serial number, 0 when it has none.
  virtual std::uint32_t serialNumber() { return 0; }
};

/// @}
}  // namespace torvane::platform
