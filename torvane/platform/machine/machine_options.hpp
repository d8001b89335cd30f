#pragma once
/// \file
/// \ingroup machine
/// What a machine is made with: plain data, filled by the program (its command line and
/// environment: program/) or by a test, and read once when the machine starts. Nothing in
/// the platform reads the environment for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The options of a machine (see above).
struct MachineOptions {
  /// How interrupt 33h looks to programs: a working driver, no driver (null vector), or a
  /// vector that points at a bare IRET.
  enum class MouseVector { Driver, Null, Iret };
  /// The mouse vector the machine starts with.
  MouseVector mouseVector = MouseVector::Driver;
  bool mouseAttached = true;  ///< a driver without a mouse answers reset with AX = 0
  /// The DOS version the machine reports (interrupt 21h function 30h, the `ver` command).
  std::uint8_t dosMajor = 6;
  std::uint8_t dosMinor = 0;  ///< the minor version, with dosMajor
  /// Text lines when the machine starts: 25, or 43 as after the 8x8 font was loaded.
  int screenRows = 25;

  /// Host folders that are drives from the start: `letter` (D..Z) is `hostFolder`'s root.
  struct FolderDrive {
    /// The drive letter, D..Z.
    char letter = 'D';
    /// The host folder that is the drive's root: an absolute path.
    std::string hostFolder;
  };
  /// The folder drives.
  std::vector<FolderDrive> folderDrives{};
  /// An image file in a floppy drive.
  struct FloppyImage {
    /// The image file's host path.
    std::string path;
    /// The disk is write-protected, whatever the file allows.
    bool writeProtected = false;
  };
  /// Image files in the floppy drives A: and B: from the start.
  std::optional<FloppyImage> floppyA{};
  std::optional<FloppyImage> floppyB{};  ///< as floppyA, for drive B:
};

/// @}
}  // namespace torvane::platform
