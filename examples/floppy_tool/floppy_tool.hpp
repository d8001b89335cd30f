#pragma once
// checkFloppy: the disk in a floppy drive, its format read, checked and its files listed.
#include <cstdint>
#include <string>

namespace torvane::examples {

// What checkFloppy found.
struct FloppyReport {
  std::int16_t formatCode = 0;  // floppy_code (disk_checks.hpp); 0: none it knows
  std::int16_t files = 0;       // files listed; kFilesStopped (-1) after Ctrl+C
};

// Reads the format of the disk in drive `letter` ("A" or "B"), makes sure the disk can be
// written (asking the user to insert one, to remove its write protection or to format it,
// until it can), then lists its files with their sizes in a frame and waits for a key.
FloppyReport checkFloppy(const std::string& letter);

}  // namespace torvane::examples
