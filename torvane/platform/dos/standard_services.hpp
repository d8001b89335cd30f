#pragma once
/// \file
/// \ingroup dos
/// The standard services of a machine, put into its vector table in one step: the BIOS's
/// print screen (05h), video (10h), disk (13h), keyboard (16h) and idle (28h), the DOS
/// (21h) and the mouse driver (33h, or no driver, as the options say); then the drives the
/// options name: host folders as drives, floppy images in A: and B:. Each back end calls
/// it once for the machine it makes.
#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// Throws std::invalid_argument, with the message a program shows for the same mistake in
/// its options ("no folder 'DIR' for drive D:", "no image file 'FILE' for drive A:"), when a
/// folder or an image of the options cannot be used.
void installStandardServices(Machine& m);

/// @}
}  // namespace torvane::platform
