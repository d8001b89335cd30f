/*
 * Reads and changes a FAT12 disk through a sector device, with the allocation table and visited
 * directories held in memory. mount() comes first, since the other operations rely on the layout
 * and table it loads. To grow a file, findFree() picks clusters, writeData() or zeroData() fills
 * them, extendChain() links them and storeSlot() records the entry; removal runs from deleteSlot()
 * to cutChain(). Chains are judged by two shared records: pointedAt_, counted from the table, and
 * starts_, gathered as directories are indexed. A failed table or directory write drops all of
 * this state, and the next mount() reads it again.
 */
#include "torvane/platform/dos/fat12_volume.hpp"

#include <algorithm>
#include <cstring>

#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {

using namespace fat12;

DosError dosErrorOfDiskStatus(std::uint8_t status) {
  switch (status) {
    case disk_status::kOk: return DosError::None;
    case disk_status::kTimeout: return DosError::NotReady;
    case disk_status::kWriteProtected: return DosError::WriteProtected;
    default: return DosError::GeneralFailure;
  }
}

// ---- Mounting ---------------------------------------------------------------------

DosError Fat12Volume::mount() {
  if (!device_.ready()) {
    mounted_ = false;
    generation_ = ~std::uint64_t{0};
    return DosError::NotReady;
  }
  // The generation is taken before any sector is read, so a disk swapped during the reads shows up
  // as a new generation at the next mount().
  const std::uint64_t g = device_.generation();
  // A failed mount is remembered too: with the same generation, the stored mountError_ comes back
  // without touching the disk.
  if (g == generation_) return mounted_ ? DosError::None : mountError_;
  invalidate();
  generation_ = g;
  // This is the answer for the returns below that have no disk status of their own, such as a
  // device with no sectors or a boot sector that does not parse.
  mountError_ = DosError::GeneralFailure;
  std::uint8_t boot[kSectorBytes];
  if (device_.sectorCount() == 0) return mountError_;
  if (const auto s = device_.readSectors(0, 1, boot); s != disk_status::kOk) {
    return mountError_ = dosErrorOfDiskStatus(s);
  }
  const auto layout = parseBootSector(boot, device_.sectorCount());
  if (!layout) return mountError_;
  layout_ = *layout;
  if (const DosError e = loadTable(); failed(e)) return mountError_ = e;
  mounted_ = true;
  mountError_ = DosError::None;
  return DosError::None;
}

void Fat12Volume::invalidate() {
  mounted_ = false;
  // The all-ones value differs from the generation of a disk in use, so the next mount() cannot
  // take its shortcut and loads everything again.
  generation_ = ~std::uint64_t{0};
  mountError_ = DosError::GeneralFailure;
  table_.clear();
  pointedAt_.clear();
  dirtyTableSectors_.clear();
  directories_.clear();
  starts_.clear();
  crossLinked_.clear();
  free_ = 0;
  searchFrom_ = 2;
}

// Clearing directories_ destroys the Directory objects that callers hold by reference. Code that
// gets an error from here must return without touching its Directory again, as the methods below
// do. The error is passed by value and so survives the clearing.
DosError Fat12Volume::fail(DosError error) {
  // What is in memory may differ from the disk now: everything is read again.
  invalidate();
  return error;
}

DosError Fat12Volume::loadTable() {
  table_.assign(std::size_t{layout_.sectorsPerFat} * kSectorBytes, 0);
  if (const auto s = device_.readSectors(layout_.fatStart, layout_.sectorsPerFat, table_.data());
      s != disk_status::kOk) {
    return dosErrorOfDiskStatus(s);
  }
  // Indexed directly by cluster number, so places 0 and 1 exist but stay unused.
  pointedAt_.assign(layout_.lastCluster() + 1, 0);
  free_ = 0;
  // Only values that name a real cluster are counted as links; end marks and bad marks add to
  // neither count. For 5 -> 6 -> 7 -> end, the counts of 6 and 7 become 1 and that of 5 stays 0,
  // which is how chain() recognises 5 as a beginning.
  for (std::uint32_t c = 2; c <= layout_.lastCluster(); ++c) {
    const std::uint16_t v = next(c);
    if (v == kFree) ++free_;
    else if (v >= 2 && v <= layout_.lastCluster()) ++pointedAt_[v];
  }
  return DosError::None;
}

// ---- Allocation table ---------------------------------------------------------------

std::uint16_t Fat12Volume::next(std::uint32_t c) const { return tableEntry(table_.data(), c); }

// The old value is taken out of the counts before the new one is added, so setting an entry to the
// value it already has changes nothing. Changing the table bytes by another route would leave
// free_ and pointedAt_ wrong, and chain() would then refuse sound files.
void Fat12Volume::setNext(std::uint32_t c, std::uint16_t v) {
  const std::uint16_t old = next(c);
  const std::uint32_t last = layout_.lastCluster();
  if (old >= 2 && old <= last) --pointedAt_[old];
  if (old == kFree) --free_;
  if (v >= 2 && v <= last) ++pointedAt_[v];
  if (v == kFree) ++free_;
  setTableEntry(table_.data(), c, v);
  const std::size_t at = tableEntryAt(c);
  // A 12-bit entry touches two bytes that can lie in different sectors. With 512-byte sectors, the
  // entry of cluster 341 begins at byte 511 and ends in byte 512, so sectors 0 and 1 are both
  // marked. When both bytes share a sector, the set keeps it once.
  dirtyTableSectors_.insert(static_cast<std::uint32_t>(at / kSectorBytes));
  dirtyTableSectors_.insert(static_cast<std::uint32_t>((at + 1) / kSectorBytes));
}

DosError Fat12Volume::flushTable() {
  // One copy is finished before the next is begun. The dirty set is emptied only after the last
  // copy, because all of them need the same sectors.
  for (std::uint32_t copy = 0; copy < layout_.fatCount; ++copy) {
    const std::uint32_t base = layout_.fatStart + copy * layout_.sectorsPerFat;
    for (const std::uint32_t s : dirtyTableSectors_) {
      if (const auto st = device_.writeSectors(base + s, 1, &table_[std::size_t{s} * kSectorBytes]);
          st != disk_status::kOk) {
        return fail(dosErrorOfDiskStatus(st));
      }
    }
  }
  dirtyTableSectors_.clear();
  return DosError::None;
}

// Follows the links from `first` and collects the clusters in order; on an error `out` may hold
// the part walked so far. For 5 -> 6 -> 7 -> end it gives 5, 6, 7. If cluster 9 also led to 6,
// pointedAt_[6] would be 2 and the walk would fail there.
DosError Fat12Volume::chain(std::uint32_t first, std::vector<std::uint32_t>& out) const {
  out.clear();
  if (first == 0) return DosError::None;
  const std::uint32_t last = layout_.lastCluster();
  // Nothing may lead to the first cluster: a count above 0 means that the entry starts in the
  // middle of another chain.
  if (first < 2 || first > last || pointedAt_[first] != 0 || crossLinked_.count(first)) {
    return DosError::GeneralFailure;
  }
  std::uint32_t c = first;
  for (;;) {
    out.push_back(c);
    if (out.size() > layout_.clusterCount) return DosError::GeneralFailure;
    const std::uint16_t v = next(c);
    if (v >= 0xFF8) return DosError::None;
    // Free, reserved, bad or out of range inside a chain; or a cluster that another chain
    // also leads to, or where another entry starts: damage.
    if (v < 2 || v > last || pointedAt_[v] != 1 || starts_.count(v)) return DosError::GeneralFailure;
    c = v;
  }
}

// Searches onward from searchFrom_, wraps from the last cluster to 2 and looks at each cluster at
// most once. With last cluster 10, searchFrom_ 9 and clusters 9, 10 and 2 free, a request for
// three gives 9, 10, 2 and the next search begins at 3. The clusters are not reserved, so link
// them with extendChain() before asking for more.
DosError Fat12Volume::findFree(std::uint32_t count, std::vector<std::uint32_t>& out) {
  out.clear();
  if (count > free_) return DosError::DiskFull;
  const std::uint32_t last = layout_.lastCluster();
  std::uint32_t c = (searchFrom_ >= 2 && searchFrom_ <= last) ? searchFrom_ : 2;
  for (std::uint32_t looked = 0; looked < layout_.clusterCount && out.size() < count; ++looked) {
    // A cluster free in the table that an entry starts at or another entry leads to
    // anyway is left alone: taking it would join a new file to a damaged one.
    if (next(c) == kFree && pointedAt_[c] == 0 && !starts_.count(c)) out.push_back(c);
    c = c == last ? 2 : c + 1;
  }
  // free_ also counts the free clusters that the loop passes over, so the early check can succeed
  // and the search still come up short. searchFrom_ then stays where it was.
  if (out.size() < count) return DosError::DiskFull;
  searchFrom_ = c;
  return DosError::None;
}

DosError Fat12Volume::extendChain(std::uint32_t tail, const std::vector<std::uint32_t>& added) {
  if (added.empty()) return DosError::None;
  // Each new cluster leads to the next and the last one gets the end mark, so the added part is a
  // complete chain before anything points to it.
  for (std::size_t i = 0; i < added.size(); ++i) {
    setNext(added[i], i + 1 < added.size() ? static_cast<std::uint16_t>(added[i + 1]) : kEndOfChain);
  }
  // The new clusters are written as taken before the chain is made to lead to them.
  if (const DosError e = flushTable(); failed(e)) return e;
  if (tail == 0) return DosError::None;
  setNext(tail, static_cast<std::uint16_t>(added.front()));
  return flushTable();
}

// Ending the kept part is flushed before the rest is freed; in the other order, a stop between the
// two would leave the file leading into free clusters. Cutting 5, 6, 7 from index 1 makes 5 the
// end, then frees 6 and 7. With `from` 0 there is no kept cluster to end, so the directory entry
// has to stop leading here first.
DosError Fat12Volume::cutChain(const std::vector<std::uint32_t>& chain, std::size_t from) {
  if (from >= chain.size()) return DosError::None;
  if (from > 0) {
    setNext(chain[from - 1], kEndOfChain);
    if (const DosError e = flushTable(); failed(e)) return e;
  }
  for (std::size_t i = from; i < chain.size(); ++i) setNext(chain[i], kFree);
  return flushTable();
}

// ---- Data ---------------------------------------------------------------------------

std::uint32_t Fat12Volume::sectorOfFile(const std::vector<std::uint32_t>& chain,
                                        std::uint64_t sector) const {
  // With 2 sectors per cluster, file sector 5 is the second sector of chain[2]. The index is not
  // checked here; transferData() makes sure beforehand that the chain is long enough.
  const std::uint32_t spc = layout_.sectorsPerCluster;
  return layout_.firstSectorOf(chain[static_cast<std::size_t>(sector / spc)]) +
         static_cast<std::uint32_t>(sector % spc);
}

// Common path for reading, writing and zeroing. Whole sectors go straight between disk and buffer,
// and partial ones pass through a one-sector buffer. With 512-byte sectors, 100 bytes at offset
// 1000 are moved as 24 bytes at the end of sector 1 and then 76 at the start of sector 2.
DosError Fat12Volume::transferData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                              std::uint8_t* data, std::size_t bytes, bool write, bool zeros) {
  static const std::uint8_t kZeros[64 * kSectorBytes] = {};
  // The end of the range is rounded up to whole clusters: 100 bytes at offset 1000 with 1024-byte
  // clusters need (1100 + 1023) / 1024 = 2.
  if ((offset0 + bytes + layout_.clusterBytes() - 1) / layout_.clusterBytes() > chain.size()) {
    return DosError::GeneralFailure;
  }
  std::uint8_t sector[kSectorBytes];
  while (bytes > 0) {
    const std::uint64_t fileSector = offset0 / kSectorBytes;
    const std::size_t within = offset0 % kSectorBytes;
    const std::uint32_t lba = sectorOfFile(chain, fileSector);
    std::uint8_t status;
    std::size_t moved;
    if (within == 0 && bytes >= kSectorBytes) {
      // A run of whole sectors that lie one after the other on the disk: one transfer.
      std::uint32_t n = 1;
      // A run of zeros is limited to 64 sectors because kZeros is no longer than that.
      const std::uint32_t most = zeros ? 64 : 128;
      // The byte count is tested before sectorOfFile() is called, which keeps the looked-up sector
      // inside the range already checked against the chain. A run may cross from one cluster to
      // the next when they are neighbours on the disk.
      while (n < most && std::size_t{n + 1} * kSectorBytes <= bytes &&
             sectorOfFile(chain, fileSector + n) == lba + n) {
        ++n;
      }
      moved = std::size_t{n} * kSectorBytes;
      status = !write  ? device_.readSectors(lba, n, data)
               : zeros ? device_.writeSectors(lba, n, kZeros)
                       : device_.writeSectors(lba, n, data);
    } else {
      moved = std::min(bytes, kSectorBytes - within);
      // A partial write also reads the sector first, so that the bytes around the changed part are
      // written back as they were.
      status = device_.readSectors(lba, 1, sector);
      if (status == disk_status::kOk) {
        if (!write) {
          std::memcpy(data, sector + within, moved);
        } else {
          if (zeros) std::memset(sector + within, 0, moved);
          else std::memcpy(sector + within, data, moved);
          status = device_.writeSectors(lba, 1, sector);
        }
      }
    }
    if (status != disk_status::kOk) return dosErrorOfDiskStatus(status);
    offset0 += moved;
    bytes -= moved;
    if (!zeros) data += moved;
  }
  return DosError::None;
}

DosError Fat12Volume::readData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                          std::uint8_t* out, std::size_t bytes) {
  return transferData(chain, offset0, out, bytes, false, false);
}

DosError Fat12Volume::writeData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                           const std::uint8_t* in, std::size_t bytes) {
  // With `write` set, transferData() only reads from the buffer, which is what permits the cast.
  return transferData(chain, offset0, const_cast<std::uint8_t*>(in), bytes, true, false);
}

DosError Fat12Volume::zeroData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                          std::size_t bytes) {
  // The null buffer is never used: with `zeros` set, the data comes from kZeros or memset and the
  // pointer is not advanced.
  return transferData(chain, offset0, nullptr, bytes, true, true);
}

// ---- Directories --------------------------------------------------------------------

DosError Fat12Volume::directory(std::uint32_t cluster, Directory*& out) {
  // Two entries lead here (a directory inside itself, or one shared with a file): damage.
  if (crossLinked_.count(cluster)) return DosError::GeneralFailure;
  if (auto it = directories_.find(cluster); it != directories_.end()) {
    out = &it->second;
    return DosError::None;
  }
  Directory d;
  if (const DosError e = loadDirectory(cluster, d); failed(e)) return e;
  // The map keeps its elements in place when it grows, so the pointer stays good while other
  // directories are loaded. It ends with forgetDirectory() for this cluster or with invalidate().
  out = &directories_.emplace(cluster, std::move(d)).first->second;
  return DosError::None;
}

DosError Fat12Volume::loadDirectory(std::uint32_t cluster, Directory& d) {
  d.cluster = cluster;
  if (cluster == 0) {
    for (std::uint32_t i = 0; i < layout_.rootSectors; ++i) d.sectors.push_back(layout_.rootStart + i);
  } else {
    std::vector<std::uint32_t> clusters;
    if (const DosError e = chain(cluster, clusters); failed(e)) return e;
    // A directory holds at most 65536 entries.
    if (clusters.size() * layout_.sectorsPerCluster > 65536 / kEntriesPerSector) {
      return DosError::GeneralFailure;
    }
    for (const std::uint32_t c : clusters) {
      for (std::uint32_t i = 0; i < layout_.sectorsPerCluster; ++i) {
        d.sectors.push_back(layout_.firstSectorOf(c) + i);
      }
    }
  }
  std::vector<std::uint8_t> bytes(d.sectors.size() * kSectorBytes);
  for (std::size_t i = 0; i < d.sectors.size();) {
    std::size_t n = 1;  // sectors that follow each other are read at once
    while (i + n < d.sectors.size() && d.sectors[i + n] == d.sectors[i] + n) ++n;
    if (const auto s = device_.readSectors(d.sectors[i], static_cast<std::uint32_t>(n),
                                           &bytes[i * kSectorBytes]);
        s != disk_status::kOk) {
      return dosErrorOfDiskStatus(s);
    }
    i += n;
  }
  d.slots.resize(d.sectors.size() * kEntriesPerSector);
  for (std::size_t i = 0; i < d.slots.size(); ++i) {
    std::memcpy(d.slots[i].data(), &bytes[i * kEntryBytes], kEntryBytes);
  }
  // The root's sectors can hold more slots than the boot sector allows entries. The extra ones
  // stay in `slots`, so that writing the sector back preserves them, but are not used.
  d.capacity = cluster == 0 ? std::min<std::uint32_t>(layout_.rootEntries,
                                                      static_cast<std::uint32_t>(d.slots.size()))
                            : static_cast<std::uint32_t>(d.slots.size());
  d.end = d.capacity;
  for (std::uint32_t i = 0; i < d.capacity; ++i) {
    if (d.slots[i][field::kName] == kEndMark) {
      d.end = i;
      break;
    }
  }
  // Indexing starts only after every sector was read, so a failed load leaves no starts noted for
  // a directory that is not kept.
  for (std::uint32_t i = 0; i < d.end; ++i) indexSlot(d, i);
  return DosError::None;
}

void Fat12Volume::indexSlot(Directory& d, std::uint32_t i) {
  const Entry& e = d.slots[i];
  // "." and ".." lead to clusters that other entries already start at; noting them would mark
  // sound directories as cross-linked.
  if (!isLive(e) || isDotEntry(e)) return;
  if (isLabel(e)) {
    if (d.cluster == 0 && !d.label) d.label = i;
    return;
  }
  if (!fieldsAddressable(e.data())) return;
  const std::string key = foldedKey(e.data());
  // emplace() keeps the slot already there, so the map stays on the first one and the name is only
  // marked as repeated.
  if (!d.byName.emplace(key, i).second) d.repeated.insert(key);
  if (firstClusterOf(e) != 0) noteStart(firstClusterOf(e), ownerOf(d, i));
}

// Must run while the slot still holds its old bytes, since the name and start cluster to forget
// are read from them. storeSlot() and deleteSlot() therefore call it before changing the slot.
void Fat12Volume::unindexSlot(Directory& d, std::uint32_t i) {
  const Entry& e = d.slots[i];
  if (!isLive(e) || isDotEntry(e)) return;
  if (d.label == i) d.label.reset();
  if (isLabel(e) || !fieldsAddressable(e.data())) return;
  const std::string key = foldedKey(e.data());
  if (firstClusterOf(e) != 0) dropStart(firstClusterOf(e), ownerOf(d, i));
  auto it = d.byName.find(key);
  if (it == d.byName.end() || !d.repeated.count(key)) {
    if (it != d.byName.end() && it->second == i) d.byName.erase(it);
    return;
  }
  // A name found twice: the map leads to one that stays, and the mark goes when one is left.
  std::uint32_t others = 0, other = 0;
  // Slot `i` still looks live here and is skipped by number. With one name in slots 3, 8 and 12,
  // removing 3 moves the map to 8 and keeps the mark; removing 8 then moves it to 12 and clears
  // the mark.
  for (std::uint32_t j = 0; j < d.end; ++j) {
    if (j != i && isLive(d.slots[j]) && !isLabel(d.slots[j]) &&
        fieldsAddressable(d.slots[j].data()) && foldedKey(d.slots[j].data()) == key) {
      if (others++ == 0) other = j;
    }
  }
  it->second = other;
  if (others <= 1) d.repeated.erase(key);
}

void Fat12Volume::noteStart(std::uint32_t cluster, std::uint64_t owner) {
  auto [it, fresh] = starts_.emplace(cluster, owner);
  // The first owner stays noted and a different one only marks the cluster, which chain() and
  // directory() then refuse. Noting the same slot again is harmless.
  if (!fresh && it->second != owner) crossLinked_.insert(cluster);
}

void Fat12Volume::dropStart(std::uint32_t cluster, std::uint64_t owner) {
  // The owner is compared so that removing the second of two entries that share a cluster does not
  // erase the record of the first.
  if (auto it = starts_.find(cluster); it != starts_.end() && it->second == owner) starts_.erase(it);
}

// A name held by one slot matches whatever its case. For a repeated name, the 11 bytes of `exact`
// decide between the slots, so `exact` must be at least that long.
DosError Fat12Volume::find(const Directory& d, const NameFields& fields, const std::string& exact,
                      std::uint32_t& index) const {
  const std::string key(fields.begin(), fields.end());
  const auto it = d.byName.find(key);
  if (it == d.byName.end()) return DosError::FileNotFound;
  if (!d.repeated.count(key)) {
    index = it->second;
    return DosError::None;
  }
  for (std::uint32_t j = 0; j < d.end; ++j) {
    const Entry& e = d.slots[j];
    if (isLive(e) && !isLabel(e) && std::memcmp(&e[field::kName], exact.data(), 11) == 0) {
      index = j;
      return DosError::None;
    }
  }
  return DosError::InvalidParameter;  // only case-insensitive matches, more than one
}

bool Fat12Volume::isEmpty(const Directory& d) const {
  // Looks at the slots and not at byName, so live entries that were left out of the index still
  // keep the directory from counting as empty.
  for (std::uint32_t i = 0; i < d.end; ++i) {
    if (isLive(d.slots[i]) && !isDotEntry(d.slots[i])) return false;
  }
  return true;
}

// Only picks a slot: neither `end` nor the slot changes until storeSlot(), so a second call before
// that returns the same index.
DosError Fat12Volume::freeSlot(Directory& d, std::uint32_t& index) {
  for (std::uint32_t i = 0; i < d.capacity; ++i) {
    if (i >= d.end || d.slots[i][field::kName] == kDeleted) {
      index = i;
      return DosError::None;
    }
  }
  if (d.cluster == 0 || d.slots.size() + kEntriesPerSector * layout_.sectorsPerCluster > 65536) {
    return DosError::DiskFull;
  }
  // A subdirectory grows by one cluster, zeroed before the chain leads to it.
  std::vector<std::uint32_t> added;
  if (const DosError e = findFree(1, added); failed(e)) return e;
  // zeroData() only hands its error back, so the state in memory is dropped here. Zeros matter
  // because old bytes in the new cluster would be read as entries.
  if (const DosError e = zeroData(added, 0, layout_.clusterBytes()); failed(e)) return fail(e);
  const std::uint32_t tailSector = d.sectors.back();
  // Turns the last sector back into its cluster number. With dataStart 12 and 2 sectors per
  // cluster, sector 17 gives (17 - 12) / 2 + 2 = 4.
  const std::uint32_t tail = (tailSector - layout_.dataStart) / layout_.sectorsPerCluster + 2;
  if (const DosError e = extendChain(tail, added); failed(e)) return e;
  const std::uint32_t first = static_cast<std::uint32_t>(d.slots.size());
  for (std::uint32_t i = 0; i < layout_.sectorsPerCluster; ++i) {
    d.sectors.push_back(layout_.firstSectorOf(added[0]) + i);
  }
  d.slots.resize(d.sectors.size() * kEntriesPerSector, Entry{});
  d.capacity = static_cast<std::uint32_t>(d.slots.size());
  index = first;
  return DosError::None;
}

DosError Fat12Volume::writeDirectorySector(const Directory& d, std::uint32_t sectorIndex) {
  std::uint8_t bytes[kSectorBytes];
  for (std::uint32_t i = 0; i < kEntriesPerSector; ++i) {
    std::memcpy(bytes + i * kEntryBytes, d.slots[sectorIndex * kEntriesPerSector + i].data(),
                kEntryBytes);
  }
  if (const auto s = device_.writeSectors(d.sectors[sectorIndex], 1, bytes); s != disk_status::kOk) {
    return fail(dosErrorOfDiskStatus(s));
  }
  return DosError::None;
}

DosError Fat12Volume::storeSlot(Directory& d, std::uint32_t index, const Entry& entry) {
  unindexSlot(d, index);
  const std::uint32_t sector = index / kEntriesPerSector;
  if (index >= d.end) {
    d.end = index + 1;
    // The slot after it must mark the end: bytes left there from before would otherwise
    // come back as entries.
    if (d.end < d.capacity && d.slots[d.end][field::kName] != kEndMark) {
      d.slots[d.end] = Entry{};
      // The new end mark goes to disk before the entry that covers the old one. With 16 slots per
      // sector, storing into slot 15 clears slot 16 and writes sector 1 first, then sector 0. When
      // both slots share a sector, the final write carries both.
      if (d.end / kEntriesPerSector != sector) {
        if (const DosError e = writeDirectorySector(d, d.end / kEntriesPerSector); failed(e)) return e;
      }
    }
  }
  d.slots[index] = entry;
  indexSlot(d, index);
  return writeDirectorySector(d, sector);
}

DosError Fat12Volume::deleteSlot(Directory& d, std::uint32_t index) {
  // This also forgets the start cluster, which findFree() would otherwise keep passing over after
  // the chain is freed.
  unindexSlot(d, index);
  markDeleted(d.slots[index]);
  if (const DosError e = writeDirectorySector(d, index / kEntriesPerSector); failed(e)) return e;
  return dropLongName(d, index);
}

DosError Fat12Volume::dropLongName(Directory& d, std::uint32_t index) {
  std::set<std::uint32_t> sectors;
  // Walks back from the slot just before `index` and stops at the first one that is not a live
  // long-name part. A long name has at most 20 parts, which bounds the walk. Changed sectors are
  // collected so that each is written once, even when the parts span two.
  for (std::uint32_t j = index, n = 0; j > 0 && n < 20; --j, ++n) {
    Entry& e = d.slots[j - 1];
    if (!isLongNamePart(e) || e[field::kName] == kDeleted || e[field::kName] == kEndMark) break;
    markDeleted(e);
    sectors.insert((j - 1) / kEntriesPerSector);
  }
  for (const std::uint32_t s : sectors) {
    if (const DosError e = writeDirectorySector(d, s); failed(e)) return e;
  }
  return DosError::None;
}

}  // namespace torvane::platform
