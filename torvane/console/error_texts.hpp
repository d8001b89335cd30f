#pragma once
/// \file
/// \ingroup errors
/// The run-time errors' German texts (code page 437) and their markers: 1 for the errors a
/// user can mend at the machine (paper, drive, write protection, ...), 0 otherwise.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::console {
/// \addtogroup errors
/// @{

/// One run-time error of the table.
struct ErrorTableEntry {
  /// The run-time error number.
  std::int16_t number;
  /// Its German text (code page 437).
  std::string text;
  /// 1 for an error the user can mend at the machine, 0 otherwise.
  std::int16_t marker;
};

/// Every run-time error with a text, in the order of their numbers.
const std::vector<ErrorTableEntry>& errorTable();
/// The entry for `number`, or nullptr when the table has none.
const ErrorTableEntry* findErrorEntry(int number);

/// @}
}  // namespace torvane::console
