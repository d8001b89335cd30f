#pragma once
// The terminfo database, read through unibilium: whether it knows a terminal type, and
// the key strings that type's entry lists.
#include <string>

#include "torvane/platform/ansi/key_decoder.hpp"

namespace torvane::platform {

// Whether the terminfo database (TERMINFO, ~/.terminfo, TERMINFO_DIRS and the system
// directories, as the terminfo library searches them) has a readable entry for `term`.
bool terminfoKnows(const std::string& term);

// The key strings of `term`'s entry (key_* capabilities), mapped to the keys they stand
// for; none when there is no entry. key_mouse is left out: current entries give xterm's
// SGR introducer there, which is no key, and mouse reports are read in every form anyway.
KeyStrings terminfoKeyStrings(const std::string& term);

}  // namespace torvane::platform
