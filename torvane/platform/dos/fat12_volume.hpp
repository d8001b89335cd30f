#pragma once
/// \file
/// \ingroup dos
/// The FAT12 file system of a floppy disk as it lies on the sectors: the boot sector's
/// parameters, the allocation table, directories and file data, read through a
/// SectorDevice and kept in memory until the device's generation moves.
///
/// The disk is outside input. Every chain is checked as it is followed: a cluster out of
/// range, a free or bad cluster inside a chain, a chain that runs into another (found by
/// counting how many table entries point at each cluster: inside a sound chain every
/// cluster but the first has exactly one), and two entries that start at the same cluster
/// all make it unreadable (57), so no walk can loop and none runs longer than the disk has
/// clusters.
///
/// Writes go data first, then the allocation table (every copy), then the directory entry,
/// and freeing goes the other way round, so that a disk whose writing stops between two
/// sector writes holds at worst clusters that nothing uses.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

namespace fat12 {

inline constexpr std::uint16_t kFree = 0x000;  ///< a free cluster
inline constexpr std::uint16_t kBad = 0xFF7;  ///< a bad cluster
inline constexpr std::uint16_t kEndOfChain = 0xFFF;  ///< written; 0xFF8..0xFFF all end a chain
inline constexpr std::uint32_t kEntryBytes = 32;  ///< bytes of a directory slot
/// Directory slots per sector.
inline constexpr std::uint32_t kEntriesPerSector = kSectorBytes / kEntryBytes;
inline constexpr std::uint8_t kDeleted = 0xE5;  ///< first byte of a deleted slot
inline constexpr std::uint8_t kLongNameAttributes = 0x0F;  ///< attributes of a long-name slot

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
  ///@}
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

/// A directory slot's 32 bytes.
using Entry = std::array<std::uint8_t, kEntryBytes>;
using NameFields = std::array<char, 11>;  ///< name and extension, blank-padded

/// The 8.3 fields of a name component (code page 437) with letters in capitals, or nullopt
/// when it is no 8.3 name: 1-8 characters, optionally a dot and 1-3 more (a dot with
/// nothing after it counts as none), none a blank, a control character or one of
/// " * + , . / : ; < = > ? [ \ ] |.
/// With `fold` off the letters keep their case (to tell an exact match).
std::optional<NameFields> nameFields(std::string_view component, bool fold = true);
/// "NAME.EXT" from fields (a leading 05h stands for E5h).
std::string displayName(const std::uint8_t* fields);

/// The little-endian word at `p`.
std::uint16_t u16(const std::uint8_t* p);
/// The little-endian double word at `p`.
std::uint32_t u32(const std::uint8_t* p);
/// Stores `v` at `p`, little-endian.
void put16(std::uint8_t* p, std::uint16_t v);
/// Stores `v` at `p`, little-endian.
void put32(std::uint8_t* p, std::uint32_t v);

/// The attribute byte of a slot.
inline std::uint8_t attributesOf(const Entry& e) { return e[11]; }
/// The first cluster of a slot's file or directory; 0 for none.
inline std::uint16_t firstClusterOf(const Entry& e) { return u16(&e[26]); }
/// The size of a slot's file in bytes.
inline std::uint32_t sizeOf(const Entry& e) { return u32(&e[28]); }
/// A slot that holds a file, a directory or the label (not free, deleted or long-name).
bool isLive(const Entry& e);
/// True for the "." and ".." slots of a subdirectory.
bool isDotEntry(const Entry& e);

/// DOS date and time words for the seconds since the epoch (local time), and back.
void dosStamp(std::int64_t seconds, std::uint16_t& date, std::uint16_t& time);
/// The seconds since the epoch of a DOS date and time (local time).
std::int64_t secondsOfDosStamp(std::uint16_t date, std::uint16_t time);

}  // namespace fat12

/// Maps a disk status to the run-time error of a file operation: no disk 71, write
/// protection 70, anything else 57.
DosError dosErrorOfDiskStatus(std::uint8_t status);

/// The FAT12 file system of a disk on its sectors (see above): mounting, the allocation
/// table, file data and directories, kept in memory until the disk's generation moves.
class Fat12Volume {
 public:
  /// One directory, read whole: its sectors in order and every slot.
  struct Directory {
    std::uint32_t cluster = 0;  ///< its first cluster; 0 is the root
    /// Its sectors, in order.
    std::vector<std::uint32_t> sectors;
    /// Every slot of those sectors.
    std::vector<fat12::Entry> slots;
    std::uint32_t capacity = 0;  ///< usable slots (the root has no more than its entries)
    std::uint32_t end = 0;       ///< slots from here on are unused (the first 00h mark)
    /// Live files and directories by their folded fields; a name found twice maps to the
    /// first and is in `repeated`.
    std::unordered_map<std::string, std::uint32_t> byName;
    /// The folded fields that name more than one live slot.
    std::unordered_set<std::string> repeated;
    /// The slot of the volume label (in the root only).
    std::optional<std::uint32_t> label;
  };
  /// The slot index that stands for none.
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

  /// The file system of the disk in `device`; nothing is read before mount().
  explicit Fat12Volume(SectorDevice& device) : device_(device) {}

  /// Mounts the disk, or remounts it after its generation moved (every cache dropped).
  /// 0, 71 without a disk, 57 when it holds no FAT12 file system that can be read. After a
  /// failed write everything is read again at the next mount, and any Directory handed out
  /// before is gone.
  DosError mount();
  /// The device's generation the kept structures were read at.
  std::uint64_t generation() const { return generation_; }
  /// The layout of the mounted disk.
  const fat12::Layout& layout() const { return layout_; }
  /// The device the disk is in.
  SectorDevice& device() { return device_; }
  /// True when the disk must not be written.
  bool writeProtected() { return device_.writeProtected(); }

  // ---- Allocation table ----
  /// The free clusters of the disk.
  std::uint32_t freeClusters() const { return free_; }
  /// The entry of `cluster` (2 .. lastCluster()).
  std::uint16_t next(std::uint32_t cluster) const;
  /// The clusters of the chain that starts at `first` (none for 0), checked as above.
  DosError chain(std::uint32_t first, std::vector<std::uint32_t>& out) const;
  /// `count` free clusters, lowest first from the last place one was found. 61 when the
  /// disk has fewer; nothing is marked.
  DosError findFree(std::uint32_t count, std::vector<std::uint32_t>& out);
  /// Sets the entry of `cluster` in the table kept in memory (flushTable writes it), keeping
  /// the counts of free clusters and of entries that lead to each cluster.
  void setNext(std::uint32_t cluster, std::uint16_t next);
  /// Writes the changed table sectors into every copy of the table.
  DosError flushTable();
  /// Links `added` (found free) into a chain whose last cluster is `tail` (0: a new chain),
  /// the new clusters first, and writes the table.
  DosError extendChain(std::uint32_t tail, const std::vector<std::uint32_t>& added);
  /// Frees clusters `from..` of `chain` (all of them for 0), ending the chain before them,
  /// and writes the table.
  DosError cutChain(const std::vector<std::uint32_t>& chain, std::size_t from);

  // ---- Data ----
  /// Bytes of a file's chain at offset0; the chain must cover them.
  DosError readData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0, std::uint8_t* out,
               std::size_t bytes);
  /// Writes bytes of a file's chain at offset0; the chain must cover them.
  DosError writeData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                const std::uint8_t* in, std::size_t bytes);
  /// Writes zeros into a file's chain at offset0; the chain must cover them.
  DosError zeroData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0, std::size_t bytes);

  // ---- Directories ----
  /// The directory whose first cluster is `cluster` (0: the root), read on first use.
  DosError directory(std::uint32_t cluster, Directory*& out);
  /// The slot of a live file or directory named `fields` (capitals) in `dir`: 0, 53 when
  /// there is none, or 5 when only case-insensitive matches exist and there are several.
  DosError find(const Directory& dir, const fat12::NameFields& fields, const std::string& exact,
           std::uint32_t& index) const;
  /// A free slot of `dir`; a subdirectory grows by a zeroed cluster when it has none, the
  /// root is full (61).
  DosError freeSlot(Directory& dir, std::uint32_t& index);
  /// Puts `entry` into slot `index` of `dir` and writes its sector.
  DosError storeSlot(Directory& dir, std::uint32_t index, const fat12::Entry& entry);
  /// Marks a live slot deleted, with the long-name slots in front of it, and writes them.
  DosError deleteSlot(Directory& dir, std::uint32_t index);
  /// Marks the long-name slots in front of slot `index` deleted: they named what was there.
  DosError dropLongName(Directory& dir, std::uint32_t index);
  /// True when the directory holds nothing but "." and "..".
  bool isEmpty(const Directory& dir) const;
  /// Drops the directory kept for `cluster` (a directory that was removed).
  void forgetDirectory(std::uint32_t cluster) { directories_.erase(cluster); }
  /// The start cluster of an entry is noted, so that a second entry starting there shows
  /// as a cross-link.
  void noteStart(std::uint32_t cluster, std::uint64_t owner);
  /// Forgets that `owner` starts at `cluster`, when it is the one noted there.
  void dropStart(std::uint32_t cluster, std::uint64_t owner);
  /// The owner noteStart takes for slot `index` of `dir`.
  static std::uint64_t ownerOf(const Directory& dir, std::uint32_t index) {
    return (std::uint64_t{dir.cluster} << 32) | index;
  }

 private:
  void invalidate();
  DosError fail(DosError error);  // after a failed write: forgets everything, hands `error` back
  DosError loadTable();
  DosError loadDirectory(std::uint32_t cluster, Directory& out);
  void indexSlot(Directory& dir, std::uint32_t index);
  void unindexSlot(Directory& dir, std::uint32_t index);
  DosError writeDirectorySector(const Directory& dir, std::uint32_t sectorIndex);
  std::uint32_t sectorOfFile(const std::vector<std::uint32_t>& chain, std::uint64_t sector) const;
  DosError transferData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                   std::uint8_t* data, std::size_t bytes, bool write, bool zeros);

  SectorDevice& device_;
  bool mounted_ = false;
  DosError mountError_ = DosError::None;
  std::uint64_t generation_ = ~std::uint64_t{0};
  fat12::Layout layout_;
  std::vector<std::uint8_t> table_;     // the first table's bytes
  std::vector<std::uint16_t> pointedAt_;  // how many table entries lead to each cluster
  std::set<std::uint32_t> dirtyTableSectors_;
  std::uint32_t free_ = 0;
  std::uint32_t searchFrom_ = 2;
  std::unordered_map<std::uint32_t, Directory> directories_;
  std::unordered_map<std::uint32_t, std::uint64_t> starts_;  // start cluster -> owning slot
  std::unordered_set<std::uint32_t> crossLinked_;
};

/// @}
}  // namespace torvane::platform
