#pragma once
/// \file
/// \ingroup forms
/// A text scrambler for code page 437 texts, changed in place; the length never changes.
///
/// The seven German letters stand for control codes of their own:
///   ä 01h, ö 03h, ü 05h, Ä 07h, Ö 0Bh, Ü 0Fh, ß 11h.
/// Every other character c from 1 to 127 becomes 2 * c. The codes are odd, so a doubled
/// code never looks like one of them, and every character from 1 to 127 comes back
/// unchanged. A character with code 0 ends the work: it and all after it stay as they are.
#include <string>

namespace torvane::toolkit {
/// \addtogroup forms
/// @{

/// A character from 128 to 255 that is not one of the seven letters cannot be doubled: it
/// raises run-time error 5 with the characters before it already replaced; when the
/// handler resumes, it stays as it is and the work goes on with the next character.
void scrambleText(std::string& text);
/// The seven control codes become their letters again; every other character c becomes
/// c div 2.
void unscrambleText(std::string& text);

/// @}
}  // namespace torvane::toolkit
