#pragma once
/// \file
/// \ingroup number_conversion
/// convertNumber: a 32-bit value as hexadecimal, octal and binary texts for display.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup number_conversion
/// @{

/// The 32-bit pattern of `value` (two's complement for a negative one): hexText as two
/// groups of four capital digits, "0012-3456"; octText the octal digits without leading
/// zeros ("0" for 0); binText the significant bytes, most significant first, each as
/// eight binary digits, separated by single blanks, with one blank more per byte that is
/// not needed, so that it always holds exactly three blanks ("10101011   " for 171).
void convertNumber(std::int32_t value, std::string& hexText, std::string& octText,
                   std::string& binText);

/// @}
}  // namespace torvane::toolkit
