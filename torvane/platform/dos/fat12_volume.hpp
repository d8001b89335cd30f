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
/// The bytes of the boot sector, the table and the entries are read and written through
/// fat12_layout.hpp.
///
/// Writes go data first, then the allocation table (every copy), then the directory entry,
/// and freeing goes the other way round, so that a disk whose writing stops between two
/// sector writes holds at worst clusters that nothing uses.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "torvane/platform/devices/sector_device.hpp"
#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/fat12_layout.hpp"

namespace torvane::platform {
/// \addtogroup dos
/// @{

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

  /// ---- Allocation table ----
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

  /// ---- Data ----
  /// Bytes of a file's chain at offset0; the chain must cover them.
  DosError readData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0, std::uint8_t* out,
               std::size_t bytes);
  /// Writes bytes of a file's chain at offset0; the chain must cover them.
  DosError writeData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                const std::uint8_t* in, std::size_t bytes);
  /// Writes zeros into a file's chain at offset0; the chain must cover them.
  DosError zeroData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0, std::size_t bytes);

  /// ---- Directories ----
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
  DosError fail(DosError error);  ///< after a failed write: forgets everything, hands `error` back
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
  std::vector<std::uint8_t> table_;     ///< the first table's bytes
  std::vector<std::uint16_t> pointedAt_;  ///< how many table entries lead to each cluster
  std::set<std::uint32_t> dirtyTableSectors_;
  std::uint32_t free_ = 0;
  std::uint32_t searchFrom_ = 2;
  std::unordered_map<std::uint32_t, Directory> directories_;
  std::unordered_map<std::uint32_t, std::uint64_t> starts_;  ///< start cluster -> owning slot
  std::unordered_set<std::uint32_t> crossLinked_;
};

/// @}
}  // namespace torvane::platform
