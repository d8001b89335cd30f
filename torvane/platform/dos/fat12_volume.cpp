#include "torvane/platform/dos/fat12_volume.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/dos_names.hpp"

namespace torvane::platform {

namespace fat12 {

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

std::optional<Layout> parseBootSector(const std::uint8_t* s, std::uint32_t deviceSectors) {
  Layout l;
  const unsigned bytesPerSector = u16(s + 11);
  l.sectorsPerCluster = s[13];
  l.reservedSectors = u16(s + 14);
  l.fatCount = s[16];
  l.rootEntries = u16(s + 17);
  l.totalSectors = u16(s + 19) != 0 ? u16(s + 19) : u32(s + 32);
  l.media = s[21];
  l.sectorsPerFat = u16(s + 22);
  const unsigned spc = l.sectorsPerCluster;
  if (bytesPerSector != kSectorBytes || spc == 0 || (spc & (spc - 1)) != 0) return std::nullopt;
  if (l.reservedSectors == 0 || l.fatCount < 1 || l.fatCount > 2 || l.rootEntries == 0 ||
      l.sectorsPerFat == 0 || (l.media < 0xF8 && l.media != 0xF0)) {
    return std::nullopt;
  }
  if (l.totalSectors > deviceSectors) return std::nullopt;  // the disk is cut short
  l.fatStart = l.reservedSectors;
  l.rootStart = l.fatStart + std::uint32_t{l.fatCount} * l.sectorsPerFat;
  l.rootSectors = (std::uint32_t{l.rootEntries} * kEntryBytes + kSectorBytes - 1) / kSectorBytes;
  l.dataStart = l.rootStart + l.rootSectors;
  if (l.dataStart >= l.totalSectors) return std::nullopt;
  l.clusterCount = (l.totalSectors - l.dataStart) / spc;
  // 4085 clusters and more are FAT16; a table too small for its clusters is damage.
  if (l.clusterCount == 0 || l.clusterCount >= 4085) return std::nullopt;
  if (std::uint32_t{l.sectorsPerFat} * kSectorBytes < ((l.clusterCount + 2) * 3 + 1) / 2) {
    return std::nullopt;
  }
  if (s[38] == 0x29 || s[38] == 0x28) l.serial = u32(s + 39);
  return l;
}

namespace {
// The fields as they stand on disk may be read back by name: no control character, no
// separator or wildcard that would make the name mean something else.
bool fieldsAddressable(const std::uint8_t* f) {
  for (int i = 0; i < 11; ++i) {
    const std::uint8_t b = (i == 0 && f[0] == 0x05) ? kDeleted : f[i];
    if (b == ' ') continue;
    if (!isDosNameCharacter(b)) return false;
  }
  return f[0] != ' ';
}

std::string foldedKey(const std::uint8_t* f) {
  std::string key(11, ' ');
  for (int i = 0; i < 11; ++i) key[i] = static_cast<char>(foldDosCase(f[i]));
  if (static_cast<std::uint8_t>(key[0]) == 0x05) key[0] = static_cast<char>(kDeleted);
  return key;
}
}  // namespace

std::optional<NameFields> nameFields(std::string_view c, bool fold) {
  NameFields f;
  f.fill(' ');
  const auto dot = c.find('.');
  const std::string_view name = c.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : c.substr(dot + 1);
  if (name.empty() || name.size() > 8 || ext.size() > 3) return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(name[i]);
    if (!isDosNameCharacter(b)) return std::nullopt;
    f[i] = static_cast<char>(fold ? foldDosCase(b) : b);
  }
  for (std::size_t i = 0; i < ext.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(ext[i]);
    if (!isDosNameCharacter(b)) return std::nullopt;
    f[8 + i] = static_cast<char>(fold ? foldDosCase(b) : b);
  }
  return f;
}

std::string displayName(const std::uint8_t* f) {
  std::string out;
  int nameEnd = 8, extEnd = 11;
  while (nameEnd > 0 && f[nameEnd - 1] == ' ') --nameEnd;
  while (extEnd > 8 && f[extEnd - 1] == ' ') --extEnd;
  for (int i = 0; i < nameEnd; ++i) {
    out.push_back(static_cast<char>(i == 0 && f[0] == 0x05 ? kDeleted : f[i]));
  }
  if (extEnd > 8) {
    out.push_back('.');
    for (int i = 8; i < extEnd; ++i) out.push_back(static_cast<char>(f[i]));
  }
  return out;
}

bool isLive(const Entry& e) {
  return e[0] != 0x00 && e[0] != kDeleted && (e[11] & 0x3F) != kLongNameAttributes;
}

bool isDotEntry(const Entry& e) {
  return e[0] == '.' && (std::memcmp(&e[1], "          ", 10) == 0 ||
                         (e[1] == '.' && std::memcmp(&e[2], "         ", 9) == 0));
}

void dosStamp(std::int64_t seconds, std::uint16_t& date, std::uint16_t& time) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80 || tm.tm_year > 207) {
    date = (0 << 9) | (1 << 5) | 1;  // 1 January 1980, the first day a FAT date can hold
    time = 0;
    return;
  }
  date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

std::int64_t secondsOfDosStamp(std::uint16_t date, std::uint16_t time) {
  std::tm tm{};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = std::max(1, (date >> 5) & 0x0F) - 1;
  tm.tm_mday = std::max(1, date & 0x1F);
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_sec = (time & 0x1F) * 2;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace fat12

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
  const std::uint64_t g = device_.generation();
  if (g == generation_) return mounted_ ? DosError::None : mountError_;
  invalidate();
  generation_ = g;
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
  pointedAt_.assign(layout_.lastCluster() + 1, 0);
  free_ = 0;
  for (std::uint32_t c = 2; c <= layout_.lastCluster(); ++c) {
    const std::uint16_t v = next(c);
    if (v == kFree) ++free_;
    else if (v >= 2 && v <= layout_.lastCluster()) ++pointedAt_[v];
  }
  return DosError::None;
}

// ---- Allocation table ---------------------------------------------------------------

std::uint16_t Fat12Volume::next(std::uint32_t c) const {
  const std::size_t at = c + c / 2;
  const unsigned w = table_[at] | (table_[at + 1] << 8);
  return static_cast<std::uint16_t>((c & 1) ? (w >> 4) : (w & 0x0FFF));
}

void Fat12Volume::setNext(std::uint32_t c, std::uint16_t v) {
  const std::uint16_t old = next(c);
  const std::uint32_t last = layout_.lastCluster();
  if (old >= 2 && old <= last) --pointedAt_[old];
  if (old == kFree) --free_;
  if (v >= 2 && v <= last) ++pointedAt_[v];
  if (v == kFree) ++free_;
  const std::size_t at = c + c / 2;
  if (c & 1) {
    table_[at] = static_cast<std::uint8_t>((table_[at] & 0x0F) | ((v << 4) & 0xF0));
    table_[at + 1] = static_cast<std::uint8_t>(v >> 4);
  } else {
    table_[at] = static_cast<std::uint8_t>(v & 0xFF);
    table_[at + 1] = static_cast<std::uint8_t>((table_[at + 1] & 0xF0) | ((v >> 8) & 0x0F));
  }
  dirtyTableSectors_.insert(static_cast<std::uint32_t>(at / kSectorBytes));
  dirtyTableSectors_.insert(static_cast<std::uint32_t>((at + 1) / kSectorBytes));
}

DosError Fat12Volume::flushTable() {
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

DosError Fat12Volume::chain(std::uint32_t first, std::vector<std::uint32_t>& out) const {
  out.clear();
  if (first == 0) return DosError::None;
  const std::uint32_t last = layout_.lastCluster();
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
  if (out.size() < count) return DosError::DiskFull;
  searchFrom_ = c;
  return DosError::None;
}

DosError Fat12Volume::extendChain(std::uint32_t tail, const std::vector<std::uint32_t>& added) {
  if (added.empty()) return DosError::None;
  for (std::size_t i = 0; i < added.size(); ++i) {
    setNext(added[i], i + 1 < added.size() ? static_cast<std::uint16_t>(added[i + 1]) : kEndOfChain);
  }
  // The new clusters are written as taken before the chain is made to lead to them.
  if (const DosError e = flushTable(); failed(e)) return e;
  if (tail == 0) return DosError::None;
  setNext(tail, static_cast<std::uint16_t>(added.front()));
  return flushTable();
}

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
  const std::uint32_t spc = layout_.sectorsPerCluster;
  return layout_.firstSectorOf(chain[static_cast<std::size_t>(sector / spc)]) +
         static_cast<std::uint32_t>(sector % spc);
}

DosError Fat12Volume::transferData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                              std::uint8_t* data, std::size_t bytes, bool write, bool zeros) {
  static const std::uint8_t kZeros[64 * kSectorBytes] = {};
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
      const std::uint32_t most = zeros ? 64 : 128;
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
  return transferData(chain, offset0, const_cast<std::uint8_t*>(in), bytes, true, false);
}

DosError Fat12Volume::zeroData(const std::vector<std::uint32_t>& chain, std::uint64_t offset0,
                          std::size_t bytes) {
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
  d.capacity = cluster == 0 ? std::min<std::uint32_t>(layout_.rootEntries,
                                                      static_cast<std::uint32_t>(d.slots.size()))
                            : static_cast<std::uint32_t>(d.slots.size());
  d.end = d.capacity;
  for (std::uint32_t i = 0; i < d.capacity; ++i) {
    if (d.slots[i][0] == 0x00) {
      d.end = i;
      break;
    }
  }
  for (std::uint32_t i = 0; i < d.end; ++i) indexSlot(d, i);
  return DosError::None;
}

void Fat12Volume::indexSlot(Directory& d, std::uint32_t i) {
  const Entry& e = d.slots[i];
  if (!isLive(e) || isDotEntry(e)) return;
  if (e[11] & 0x08) {
    if (d.cluster == 0 && !d.label) d.label = i;
    return;
  }
  if (!fieldsAddressable(e.data())) return;
  const std::string key = foldedKey(e.data());
  if (!d.byName.emplace(key, i).second) d.repeated.insert(key);
  if (firstClusterOf(e) != 0) noteStart(firstClusterOf(e), ownerOf(d, i));
}

void Fat12Volume::unindexSlot(Directory& d, std::uint32_t i) {
  const Entry& e = d.slots[i];
  if (!isLive(e) || isDotEntry(e)) return;
  if (d.label == i) d.label.reset();
  if ((e[11] & 0x08) || !fieldsAddressable(e.data())) return;
  const std::string key = foldedKey(e.data());
  if (firstClusterOf(e) != 0) dropStart(firstClusterOf(e), ownerOf(d, i));
  auto it = d.byName.find(key);
  if (it == d.byName.end() || !d.repeated.count(key)) {
    if (it != d.byName.end() && it->second == i) d.byName.erase(it);
    return;
  }
  // A name found twice: the map leads to one that stays, and the mark goes when one is left.
  std::uint32_t others = 0, other = 0;
  for (std::uint32_t j = 0; j < d.end; ++j) {
    if (j != i && isLive(d.slots[j]) && !(d.slots[j][11] & 0x08) &&
        fieldsAddressable(d.slots[j].data()) && foldedKey(d.slots[j].data()) == key) {
      if (others++ == 0) other = j;
    }
  }
  it->second = other;
  if (others <= 1) d.repeated.erase(key);
}

void Fat12Volume::noteStart(std::uint32_t cluster, std::uint64_t owner) {
  auto [it, fresh] = starts_.emplace(cluster, owner);
  if (!fresh && it->second != owner) crossLinked_.insert(cluster);
}

void Fat12Volume::dropStart(std::uint32_t cluster, std::uint64_t owner) {
  if (auto it = starts_.find(cluster); it != starts_.end() && it->second == owner) starts_.erase(it);
}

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
    if (isLive(e) && !(e[11] & 0x08) && std::memcmp(e.data(), exact.data(), 11) == 0) {
      index = j;
      return DosError::None;
    }
  }
  return DosError::InvalidParameter;  // only case-insensitive matches, more than one
}

bool Fat12Volume::isEmpty(const Directory& d) const {
  for (std::uint32_t i = 0; i < d.end; ++i) {
    if (isLive(d.slots[i]) && !isDotEntry(d.slots[i])) return false;
  }
  return true;
}

DosError Fat12Volume::freeSlot(Directory& d, std::uint32_t& index) {
  for (std::uint32_t i = 0; i < d.capacity; ++i) {
    if (i >= d.end || d.slots[i][0] == kDeleted) {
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
  if (const DosError e = zeroData(added, 0, layout_.clusterBytes()); failed(e)) return fail(e);
  const std::uint32_t tailSector = d.sectors.back();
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
    if (d.end < d.capacity && d.slots[d.end][0] != 0x00) {
      d.slots[d.end] = Entry{};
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
  unindexSlot(d, index);
  d.slots[index][0] = kDeleted;
  if (const DosError e = writeDirectorySector(d, index / kEntriesPerSector); failed(e)) return e;
  return dropLongName(d, index);
}

DosError Fat12Volume::dropLongName(Directory& d, std::uint32_t index) {
  std::set<std::uint32_t> sectors;
  for (std::uint32_t j = index, n = 0; j > 0 && n < 20; --j, ++n) {
    Entry& e = d.slots[j - 1];
    if ((e[11] & 0x3F) != kLongNameAttributes || e[0] == kDeleted || e[0] == 0x00) break;
    e[0] = kDeleted;
    sectors.insert((j - 1) / kEntriesPerSector);
  }
  for (const std::uint32_t s : sectors) {
    if (const DosError e = writeDirectorySector(d, s); failed(e)) return e;
  }
  return DosError::None;
}

}  // namespace torvane::platform
