#pragma once
// The run-time errors' German texts (code page 437) and their markers: 1 for the errors a
// user can mend at the machine (paper, drive, write protection, ...), 0 otherwise.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::console {

struct ErrorTableEntry {
  std::int16_t number;
  std::string text;
  std::int16_t marker;
};

const std::vector<ErrorTableEntry>& errorTable();
// The entry for `number`, or nullptr when the table has none.
const ErrorTableEntry* findErrorEntry(int number);

}  // namespace torvane::console
