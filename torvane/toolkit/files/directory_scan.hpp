#pragma once
/// \file
/// \ingroup scan
/// scanDirectory: the entries that match a pattern, from the DOS find functions, with
/// their names, sizes and attribute flags as texts.
#include <cstdint>
#include <string>

#include "torvane/toolkit/files/string_table.hpp"

namespace torvane::toolkit {
/// \addtogroup scan
/// @{

/// The most entries a scan takes.
inline constexpr int kScanRows = 250;

/// Fills rows 1..count of `table` (the caller's, at least rows 1..250 by columns 1..6;
/// columns 1..6 of rows 1..250 are emptied first) with the entries that interrupt 21h
/// finds for `pattern` (drive, path and wildcards allowed; at most 63 characters) whose
/// attribute byte shares a bit with `mask`: column 1 the name, column 2 the size as a
/// single-precision number with a leading blank (" 1024"; from 10 000 000 on in exponent
/// form, " 1.234568E+07"), columns 3..6 the flags archive, read-only, hidden and system as
/// " 1" or " 0". The flags are set only for attribute bytes 01h..07h, 10h..17h and
/// 20h..27h. At most 250 entries are taken; the search stops there. When the first find
/// fails, prints "Mit Fehlercode AH= n  beendet." (n: the DOS error code) and ends the
/// program.
void scanDirectory(const std::string& pattern, std::int16_t mask, StringTable& table,
                   std::int16_t& count);

/// A single-precision number as it is printed: a blank or "-", then the digits, seven
/// significant ones at most, in exponent form from 10 000 000 on.
std::string singleNumberText(float value);

/// @}
}  // namespace torvane::toolkit
