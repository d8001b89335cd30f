#pragma once
/// \file
/// \ingroup dos
/// Drives and paths: the one place where the names programs use become paths of the file
/// system behind a drive.
///
/// C: is the host file system: `C:\` is the host root, and C:'s current directory starts as
/// the process's current directory. `\` and "/" both separate; a name without a drive lies
/// on the current drive, a name without a leading separator in that drive's current
/// directory; on C:, "~" and "~/..." mean the home directory. So "c:\games\tq\quebec-1.sav",
/// "/home/me/q.sav", "saves/q.sav" and "~/q.sav" all name host files. How a component is
/// found (exact case first, then a unique case-insensitive match, then a short alias; ".."
/// through links as the host resolves it) is the file system's business (file_system.hpp,
/// host_file_system.hpp). Names are code page 437 here.
///
/// Any drive letter can be mounted on a file system: a host folder (whose root is then
/// that drive's `\`), or a disk image. The machine's options name the host folders to
/// mount and the images to insert when it starts (MachineOptions, applied by
/// installStandardServices). A: and B: are the machine's floppy drives
/// (devices/floppy_drives.hpp) with the FAT12 file system of the disk they hold: empty,
/// they are not ready (NotReady); a new disk starts at its root directory. Other letters
/// that hold nothing do not exist (InvalidDrive).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/file_system.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

class Machine;

/// A name turned into a file system and its path there, or the error that stops it.
struct Location {
  /// None, or why the name leads nowhere.
  DosError error = DosError::None;
  char drive = 'C';           ///< the drive the name lies on
  FileSystem* fs = nullptr;   ///< the drive's file system; set when error is None
  std::string path;           ///< the file system's own path
  /// True when the name was resolved.
  explicit operator bool() const { return !failed(error); }
};

/// The drives of one machine: the current drive, the file system and current directory of
/// each drive, the disk images in the floppy drives.
class Drives {
 public:
  /// The drive of the host's file system.
  static constexpr char kHostDrive = 'C';

  Drives();
  ~Drives();
  Drives(const Drives&) = delete;
  Drives& operator=(const Drives&) = delete;

  /// The current drive's letter, a capital.
  char currentDrive() const { return current_; }
  /// Makes drive `letter` (either case) current. A: and B: can be selected empty, as on a
  /// real machine; the error comes with the first access. InvalidDrive for a drive that is
  /// not there, InvalidParameter for a character that is not a letter.
  DosError selectDrive(char letter);
  /// Changes the current directory of the drive the name lies on (not the current drive).
  /// PathNotFound when it does not exist or is no directory; NotReady, InvalidDrive, ...
  DosError changeDirectory(std::string_view name);
  /// Drive letter, colon and the full path with backslashes ("C:\HOME\ME", `A:\`), in code
  /// page 437; drive 0 means the current one. Empty for a drive that is not there.
  std::string currentDirectory(char drive = 0) const;
  /// The file system and path of a name (code page 437). The last component need not
  /// exist; an earlier one that does not is PathNotFound. An empty name or one holding NUL
  /// is InvalidName.
  Location resolve(std::string_view name) const;

  /// Where a program is: the current drive and each drive's current directory, exactly (a
  /// path of the drive's file system, not its DOS text, whose short aliases may move when
  /// the directory's content changes). restore() goes back to it, for a drive that still
  /// has the same file system.
  struct Position {
    /// The current drive.
    char current = kHostDrive;
    /// Per drive A..Z: its file system and its current directory there.
    std::array<std::pair<const FileSystem*, std::string>, 26> directories;
  };
  /// Where the program is now.
  Position position() const;
  /// Goes back to `p`: each drive that still has the file system it had then gets its
  /// directory back, and the drive that was current is again when it is still there.
  void restore(const Position& p);

  /// Puts a file system behind drive `letter` (A..Z, either case); its current directory
  /// becomes its root. Replaces what was there.
  void mount(char letter, std::unique_ptr<FileSystem> fs);
  /// Mounts host folder `hostFolder` as drive `letter`: PathNotFound when it is no folder.
  DosError mountHostFolder(char letter, const std::string& hostFolder);
  /// Takes the file system away; A: and B: become empty floppy drives, other letters
  /// disappear (the current drive falls back to C:).
  void unmount(char letter);
  /// The file system behind drive `letter` (either case); nullptr when there is none.
  FileSystem* fileSystem(char letter) const;

  /// Puts the FAT12 file systems of the machine's floppy drives behind A: and B: (done once,
  /// by drives(m)).
  void attachFloppies(Machine& m);

 private:
  struct Drive {
    std::unique_ptr<FileSystem> fs;
    // The current directory, a path of `fs`. A floppy drive's goes back to the root when
    // a new disk comes: the resolving that notices it is const.
    mutable std::string directory;
    SectorDevice* disk = nullptr;
    mutable std::uint64_t diskGeneration = 0;
  };
  // The directory a name starts from on drive `slot`: its root after a disk change.
  const std::string& startDirectory(const Drive& slot) const;
  const Drive* drive(char upperLetter) const;
  Drive* drive(char upperLetter);
  // Why a name on drive `d` cannot be reached, or None.
  DosError unreachable(char d) const;

  char current_ = kHostDrive;
  std::array<Drive, 26> drives_;
  bool floppiesAttached_ = false;
};

/// The drives of the current machine, or of machine m.
Drives& drives();
/// The drives of machine `m`, its floppy drives attached.
Drives& drives(Machine& m);

/// @}
}  // namespace torvane::platform
