#pragma once
// What a machine is made with: plain data, filled by the program (its command line and
// environment: program/) or by a test, and read once when the machine starts. Nothing in
// the platform reads the environment for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane::platform {

struct MachineOptions {
  // How interrupt 33h looks to programs: a working driver, no driver (null vector), or a
  // vector that points at a bare IRET.
  enum class MouseVector { Driver, Null, Iret };
  MouseVector mouseVector = MouseVector::Driver;
  bool mouseAttached = true;  // a driver without a mouse answers reset with AX = 0
  // The DOS version the machine reports (interrupt 21h function 30h, the `ver` command).
  std::uint8_t dosMajor = 6;
  std::uint8_t dosMinor = 0;
  // Text lines when the machine starts: 25, or 43 as after the 8x8 font was loaded.
  int screenRows = 25;

  // Host folders that are drives from the start: `letter` (D..Z) is `hostFolder`'s root.
  struct FolderDrive {
    char letter = 'D';
    std::string hostFolder;
  };
  std::vector<FolderDrive> folderDrives{};
  // Image files in the floppy drives A: and B: from the start.
  struct FloppyImage {
    std::string path;
    bool writeProtected = false;
  };
  std::optional<FloppyImage> floppyA{}, floppyB{};
};

}  // namespace torvane::platform
