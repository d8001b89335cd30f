#pragma once
/// \file
/// \ingroup dos
/// DOS attribute bits of host files. Read-only is the write permission of a regular file
/// (set: every write bit off; cleared: the owner may write again). Hidden, system and archive
/// (and read-only for a directory) are kept in the extended attribute `user.DOSATTRIB` as
/// the text "0xNN"; a file without it counts as archive (a directory as nothing), and where
/// the file system keeps no extended attributes these bits are not kept.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;  ///< read-only
inline constexpr std::uint8_t kHidden = 0x02;  ///< hidden
inline constexpr std::uint8_t kSystem = 0x04;  ///< system
inline constexpr std::uint8_t kVolumeLabel = 0x08;  ///< the volume label
inline constexpr std::uint8_t kDirectory = 0x10;  ///< a directory
inline constexpr std::uint8_t kArchive = 0x20;  ///< changed since the last backup
}  // namespace attr

/// The attribute byte of the file at hostPath whose stat() result is `st`.
std::uint8_t dosAttributesOf(const std::string& hostPath, const struct stat& st);

/// Reads the attribute byte of the file at hostPath into `attributes`; unchanged on failure.
DosError getDosAttributes(const std::string& hostPath, std::uint8_t& attributes);

/// Gives the file at hostPath the attribute bits 01h, 02h, 04h and 20h of `attributes`;
/// the directory and volume-label bits cannot be set (AccessDenied, as the DOS answers).
/// Changes nothing that already matches.
DosError setDosAttributes(const std::string& hostPath, std::uint8_t attributes);

/// @}
}  // namespace torvane::platform
