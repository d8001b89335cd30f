#pragma once
/// \file
/// \ingroup dos
/// The FAT12 file system as it lies in a floppy disk's bytes, the one place that knows
/// where they go: the boot sector and its parameter block, the 12-bit entries of the
/// allocation table, the 32-byte directory entries with their DOS date and time stamps, and
/// the 8.3 name fields. The format writes a new file system with these, the volume reads
/// and changes one; both work on buffers here and do the sector I/O themselves.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform::fat12 {
/// \addtogroup dos
/// @{

// ---- Little-endian numbers ----------------------------------------------------------

/// The little-endian 16-bit number at `p`.
inline std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
/// The little-endian 32-bit number at `p`.
inline std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
/// Writes `v` at `p`, least significant byte first.
inline void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
/// Writes `v` at `p`, least significant byte first.
inline void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// ---- Name fields ----------------------------------------------------------------------

using NameFields = std::array<char, 11>;  ///< name and extension, blank-padded

/// The 8.3 fields of a name component (code page 437) with letters in capitals, or nullopt
/// when it is no 8.3 name: 1-8 characters, optionally a dot and 1-3 more (a dot with
/// nothing after it counts as none), none a blank, a control character or one of
/// " * + , . / : ; < = > ? [ \ ] |.
/// With `fold` off the letters keep their case (to tell an exact match).
std::optional<NameFields> nameFields(std::string_view component, bool fold = true);
/// The fields of a volume label, letters in capitals, or nullopt when it cannot be one: up
/// to 11 characters, blanks allowed but not first, E5h (σ) not first, none a control
/// character or one of * ? / \ | . , ; : + = < > [ ] ". The empty label gives blank fields.
std::optional<NameFields> labelFields(std::string_view label);
/// "NAME.EXT" from fields (a leading 05h stands for E5h).
std::string displayName(const std::uint8_t* fields);
/// The label from its fields, trailing blanks dropped.
std::string labelText(const std::uint8_t* fields);
/// True when the fields as they stand on disk can be read back by name: not blank at the
/// start, no control character, separator or wildcard that would make the name mean
/// something else.
bool fieldsAddressable(const std::uint8_t* fields);
/// The 11 fields with every letter in capitals and a leading 05h as E5h: the key under
/// which two names that DOS takes for the same are one.
std::string foldedKey(const std::uint8_t* fields);

// ---- Boot sector --------------------------------------------------------------------

inline constexpr std::uint32_t kBootCodeAt = 0x3E;  ///< the boot code follows the blocks
/// The label field of a boot sector of a disk without a label.
inline constexpr NameFields kNoLabel = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};

/// The boot sector's parameter block and what follows from it.
struct Layout {
  /// Sectors per cluster.
  std::uint8_t sectorsPerCluster = 1;
  /// Sectors before the first allocation table, the boot sector's included.
  std::uint16_t reservedSectors = 1;
  /// Copies of the allocation table.
  std::uint8_t fatCount = 2;
  /// Slots of the root directory.
  std::uint16_t rootEntries = 224;
  /// Sectors of the file system.
  std::uint32_t totalSectors = 0;
  /// Sectors of each allocation table.
  std::uint16_t sectorsPerFat = 9;
  /// The media byte.
  std::uint8_t media = 0xF0;
  /// The volume's serial number, when the boot sector holds one.
  std::optional<std::uint32_t> serial;

  ///@{
  /// Where the parts of the disk start (sectors from 0) and the root directory's length.
  std::uint32_t fatStart = 0, rootStart = 0, rootSectors = 0, dataStart = 0;
  std::uint32_t clusterCount = 0;  ///< data clusters 2 .. clusterCount + 1

  /// The bytes of a cluster.
  std::uint32_t clusterBytes() const { return sectorsPerCluster * kSectorBytes; }
  /// The number of the last data cluster.
  std::uint32_t lastCluster() const { return clusterCount + 1; }
  /// The first sector of data cluster `cluster`.
  std::uint32_t firstSectorOf(std::uint32_t cluster) const {
    return dataStart + (cluster - 2) * sectorsPerCluster;
  }
};

/// The layout a boot sector describes, when it describes a FAT12 file system that fits on
/// `deviceSectors` sectors.
std::optional<Layout> parseBootSector(const std::uint8_t* sector, std::uint32_t deviceSectors);

/// What a new boot sector says: the parameter block and the extended block.
struct BootParameters {
  /// Sectors per cluster.
  std::uint8_t sectorsPerCluster = 1;
  /// Sectors before the first allocation table, the boot sector's included.
  std::uint16_t reservedSectors = 1;
  /// Copies of the allocation table.
  std::uint8_t fatCount = 2;
  /// Slots of the root directory.
  std::uint16_t rootEntries = 224;
  /// Sectors of the file system.
  std::uint16_t totalSectors = 0;
  /// The media byte.
  std::uint8_t media = 0xF0;
  /// Sectors of each allocation table.
  std::uint16_t sectorsPerFat = 9;
  /// Sectors per track and heads of the format.
  std::uint16_t sectorsPerTrack = 18;
  /// Heads of the format.
  std::uint16_t heads = 2;
  /// The new disk's serial number.
  std::uint32_t serial = 0;
  /// The label the boot sector names.
  NameFields label = kNoLabel;
};

/// Writes bytes 0 .. kBootCodeAt - 1 of `sector` (512 bytes): a jump to kBootCodeAt, the
/// maker's name, the parameter block, drive 0 and the extended block with the serial, the
/// label and "FAT12"; and the signature 55h AAh in its last two bytes. The bytes between,
/// where the boot code goes, are left as they are.
void writeBootSector(const BootParameters& parameters, std::uint8_t* sector);

// ---- Allocation table ---------------------------------------------------------------

inline constexpr std::uint16_t kFree = 0x000;  ///< a free cluster
inline constexpr std::uint16_t kBad = 0xFF7;  ///< a bad cluster
inline constexpr std::uint16_t kEndOfChain = 0xFFF;  ///< written; 0xFF8..0xFFF all end a chain

/// The offset of the first of the two bytes that hold `cluster`'s entry in a table (two
/// entries share the middle byte of three).
inline std::size_t tableEntryAt(std::uint32_t cluster) { return cluster + cluster / 2; }
/// The entry of `cluster` in `table`.
inline std::uint16_t tableEntry(const std::uint8_t* table, std::uint32_t cluster) {
  const std::size_t at = tableEntryAt(cluster);
  const unsigned w = table[at] | (table[at + 1] << 8);
  return static_cast<std::uint16_t>((cluster & 1) ? (w >> 4) : (w & 0x0FFF));
}
/// Sets the entry of `cluster` in `table` to the low 12 bits of `value`; the half byte of
/// the neighbouring entry keeps its value.
inline void setTableEntry(std::uint8_t* table, std::uint32_t cluster, std::uint16_t value) {
  const std::size_t at = tableEntryAt(cluster);
  if (cluster & 1) {
    table[at] = static_cast<std::uint8_t>((table[at] & 0x0F) | ((value << 4) & 0xF0));
    table[at + 1] = static_cast<std::uint8_t>(value >> 4);
  } else {
    table[at] = static_cast<std::uint8_t>(value & 0xFF);
    table[at + 1] = static_cast<std::uint8_t>((table[at + 1] & 0xF0) | ((value >> 8) & 0x0F));
  }
}
/// Entries 0 and 1 of a new table: F00h with the media byte, and an end of chain.
void startTable(std::uint8_t* table, std::uint8_t media);

// ---- Directory entries --------------------------------------------------------------

inline constexpr std::uint32_t kEntryBytes = 32;  ///< bytes of a directory slot
/// Directory slots per sector.
inline constexpr std::uint32_t kEntriesPerSector = kSectorBytes / kEntryBytes;
/// The first name byte of a slot: 00h marks it and every slot after it unused, E5h a
/// deleted entry; a name that starts with E5h is stored with 05h there.
inline constexpr std::uint8_t kEndMark = 0x00;
inline constexpr std::uint8_t kDeleted = 0xE5;  ///< first byte of a deleted slot
inline constexpr std::uint8_t kDeletedStandIn = 0x05;  ///< stored for a name's leading E5h
inline constexpr std::uint8_t kLongNameAttributes = 0x0F;  ///< attributes of a long-name slot

/// Where the fields of an entry lie. The times are DOS time words, the dates DOS date
/// words (dosStamp).
namespace field {
inline constexpr std::size_t kName = 0;  ///< 11 bytes: the name fields
inline constexpr std::size_t kAttributes = 11;    ///< the attribute byte
inline constexpr std::size_t kCreatedTime = 14;   ///< time of the creation
inline constexpr std::size_t kCreatedDate = 16;   ///< date of the creation
inline constexpr std::size_t kAccessedDate = 18;  ///< date of the last access
inline constexpr std::size_t kWrittenTime = 22;   ///< time of the last write
inline constexpr std::size_t kWrittenDate = 24;   ///< date of the last write
inline constexpr std::size_t kFirstCluster = 26;  ///< the first cluster of the data
inline constexpr std::size_t kSize = 28;          ///< the size in bytes
}  // namespace field

/// A directory slot's 32 bytes.
using Entry = std::array<std::uint8_t, kEntryBytes>;

///@{
/// The name fields of a subdirectory's "." and ".." slots.
inline constexpr NameFields kDotFields = {'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
inline constexpr NameFields kDotDotFields = {'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
///@}

///@{
/// An entry's attribute byte, first cluster and size.
inline std::uint8_t attributesOf(const Entry& e) { return e[field::kAttributes]; }
inline std::uint16_t firstClusterOf(const Entry& e) { return u16(&e[field::kFirstCluster]); }
inline std::uint32_t sizeOf(const Entry& e) { return u32(&e[field::kSize]); }
///@}
/// Seconds since the epoch of the last write.
std::int64_t writtenSecondsOf(const Entry& e);
/// A slot that holds a file, a directory or the label (not free, deleted or long-name).
bool isLive(const Entry& e);
/// True for the "." and ".." slots of a subdirectory.
bool isDotEntry(const Entry& e);
/// An entry with the label bit (long-name parts have it too).
inline bool isLabel(const Entry& e) { return (e[field::kAttributes] & attr::kVolumeLabel) != 0; }
/// A slot that holds part of a long name (it names the entry after it).
inline bool isLongNamePart(const Entry& e) {
  return (e[field::kAttributes] & 0x3F) == kLongNameAttributes;
}

/// A new entry: its name fields (a leading E5h stored as 05h), attributes, first cluster
/// and size, created, last accessed and written at `now` (seconds since the epoch).
Entry makeEntry(const NameFields& fields, std::uint8_t attributes, std::uint16_t cluster,
                std::uint32_t size, std::int64_t now);
/// Puts the name fields into an entry (a leading E5h stored as 05h).
void setNameFields(Entry& e, const NameFields& fields);
///@{
/// Puts an attribute byte, a first cluster or a size into an entry.
inline void setAttributes(Entry& e, std::uint8_t attributes) { e[field::kAttributes] = attributes; }
inline void setFirstCluster(Entry& e, std::uint16_t cluster) {
  put16(&e[field::kFirstCluster], cluster);
}
inline void setSize(Entry& e, std::uint32_t size) { put32(&e[field::kSize], size); }
///@}
/// The entry was written at `now`: its written time and date and its last access date.
void stampWritten(Entry& e, std::int64_t now);
/// Marks the slot deleted (its first name byte E5h).
inline void markDeleted(Entry& e) { e[field::kName] = kDeleted; }

/// DOS date and time words for the seconds since the epoch (local time), and back. Times
/// before 1980 or after 2107, which a FAT date cannot hold, give 1 January 1980, 00:00.
void dosStamp(std::int64_t seconds, std::uint16_t& date, std::uint16_t& time);
/// The seconds since the epoch of a DOS date and time (local time).
std::int64_t secondsOfDosStamp(std::uint16_t date, std::uint16_t time);

/// @}
}  // namespace torvane::platform::fat12
