#pragma once
/// \file
/// \ingroup files
/// setFileAttributes: the attribute bits of a named file, through the DOS service.
#include <cstdint>
#include <string>

#include "torvane/platform/machine/memory.hpp"

namespace torvane::toolkit {
/// \addtogroup files
/// @{

/// Where the name is handed to DOS: 65 bytes of conventional memory that nothing else of
/// the system uses, followed by one NUL byte of our own.
inline constexpr platform::FarPtr kAttributeNameBuffer{0x8000, 0x0000};
/// The bytes of the buffer before its NUL.
inline constexpr std::size_t kAttributeNameBytes = 65;

/// Gives the file `name` the DOS attribute bits `attributes` (1 read-only, 2 hidden,
/// 4 system, 32 archive) with interrupt 21h, AX = 4301h, CX = attributes and DS:DX at the
/// name: its first 65 characters, padded with blanks. The name ends at its own NUL, or
/// else at the NUL after the 65 bytes, so DOS never reads past them; the blanks after a
/// name are not part of it. Reports nothing: a missing file or a refused change goes
/// unnoticed.
void setFileAttributes(const std::string& name, std::int16_t attributes);

/// @}
}  // namespace torvane::toolkit
