/*
 * Turns names, boot sectors and time stamps into their FAT12 bytes and back, giving nullopt for a
 * name, label or boot sector that breaks the rules. A format writes its boot sector, then parses
 * those same bytes, so the layout used for the table and root directory is the one a later reader
 * will derive. Names pass through nameFields or labelFields before makeEntry stores them. A
 * leading E5h stays as it is in NameFields, becomes 05h in setNameFields, and is turned back by
 * the functions that read names. No state is kept between calls.
 */
#include "torvane/platform/dos/fat12_layout.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "torvane/platform/dos/dos_names.hpp"

namespace torvane::platform::fat12 {

// ---- Name fields ----------------------------------------------------------------------

std::optional<NameFields> nameFields(std::string_view c, bool fold) {
  NameFields f;
  f.fill(' ');
  const auto dot = c.find('.');
  const std::string_view name = c.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : c.substr(dot + 1);
  // "." and ".." end here too: the first dot is at 0, so the name part is empty.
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

// Unlike nameFields, this fills the 11 bytes straight through with no split at 8, so a label may
// run across the name and extension fields.
std::optional<NameFields> labelFields(std::string_view label) {
  NameFields f;
  f.fill(' ');
  if (label.size() > 11) return std::nullopt;
  constexpr std::string_view kForbidden = "*?/\\|.,;:+=<>[]\"";
  for (std::size_t i = 0; i < label.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(label[i]);
    if (b < 0x20 || b == 0x7F || kForbidden.find(static_cast<char>(b)) != std::string_view::npos) {
      return std::nullopt;
    }
    f[i] = static_cast<char>(foldDosCase(b));
  }
  // E5h first would mark the label's entry deleted, and the 05h that stands for it in a
  // name is no character of a label for other systems.
  if (!label.empty() && (label[0] == ' ' || static_cast<std::uint8_t>(label[0]) == kDeleted)) {
    return std::nullopt;
  }
  return f;
}

std::string displayName(const std::uint8_t* f) {
  std::string out;
  // Both ends are trimmed backwards, so only padding goes and a blank inside a field stays. An
  // extension of blanks leaves extEnd at 8, and no dot is written.
  int nameEnd = 8, extEnd = 11;
  while (nameEnd > 0 && f[nameEnd - 1] == ' ') --nameEnd;
  while (extEnd > 8 && f[extEnd - 1] == ' ') --extEnd;
  for (int i = 0; i < nameEnd; ++i) {
    out.push_back(static_cast<char>(i == 0 && f[0] == kDeletedStandIn ? kDeleted : f[i]));
  }
  if (extEnd > 8) {
    out.push_back('.');
    for (int i = 8; i < extEnd; ++i) out.push_back(static_cast<char>(f[i]));
  }
  return out;
}

std::string labelText(const std::uint8_t* f) {
  std::string out(reinterpret_cast<const char*>(f), 11);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool fieldsAddressable(const std::uint8_t* f) {
  for (int i = 0; i < 11; ++i) {
    // 05h would count as a control character, so the first byte is tested as the E5h it stands
    // for.
    const std::uint8_t b = (i == 0 && f[0] == kDeletedStandIn) ? kDeleted : f[i];
    if (b == ' ') continue;
    if (!isDosNameCharacter(b)) return false;
  }
  return f[0] != ' ';
}

// The key keeps its padding and has no dot, so it is 11 characters long for every name and
// compares field by field.
std::string foldedKey(const std::uint8_t* f) {
  std::string key(11, ' ');
  for (int i = 0; i < 11; ++i) key[i] = static_cast<char>(foldDosCase(f[i]));
  if (static_cast<std::uint8_t>(key[0]) == kDeletedStandIn) key[0] = static_cast<char>(kDeleted);
  return key;
}

// ---- Boot sector --------------------------------------------------------------------

std::optional<Layout> parseBootSector(const std::uint8_t* s, std::uint32_t deviceSectors) {
  Layout l;
  const unsigned bytesPerSector = u16(s + 11);
  l.sectorsPerCluster = s[13];
  l.reservedSectors = u16(s + 14);
  l.fatCount = s[16];
  l.rootEntries = u16(s + 17);
  // The 16-bit count is zero when the 32-bit one at offset 32 is in use.
  l.totalSectors = u16(s + 19) != 0 ? u16(s + 19) : u32(s + 32);
  l.media = s[21];
  l.sectorsPerFat = u16(s + 22);
  const unsigned spc = l.sectorsPerCluster;
  // A power of two shares no bit with the number below it: 4 & 3 is 0, but 6 & 5 is 4 and is
  // refused.
  if (bytesPerSector != kSectorBytes || spc == 0 || (spc & (spc - 1)) != 0) return std::nullopt;
  if (l.reservedSectors == 0 || l.fatCount < 1 || l.fatCount > 2 || l.rootEntries == 0 ||
      l.sectorsPerFat == 0 || (l.media < 0xF8 && l.media != 0xF0)) {
    return std::nullopt;
  }
  if (l.totalSectors > deviceSectors) return std::nullopt;  // the disk is cut short
  l.fatStart = l.reservedSectors;
  // With 1 reserved sector, 2 tables of 9 sectors and 224 root slots, the root starts at 19, takes
  // 14 sectors, and data starts at 33.
  l.rootStart = l.fatStart + std::uint32_t{l.fatCount} * l.sectorsPerFat;
  l.rootSectors = (std::uint32_t{l.rootEntries} * kEntryBytes + kSectorBytes - 1) / kSectorBytes;
  l.dataStart = l.rootStart + l.rootSectors;
  // Must come before the subtraction below, which is unsigned and would wrap to a huge cluster
  // count.
  if (l.dataStart >= l.totalSectors) return std::nullopt;
  l.clusterCount = (l.totalSectors - l.dataStart) / spc;
  // 4085 clusters and more are FAT16; a table too small for its clusters is damage.
  if (l.clusterCount == 0 || l.clusterCount >= 4085) return std::nullopt;
  // Twelve bits per entry, rounded up, with the two reserved entries counted: 2847 clusters need
  // 4274 bytes, and 9 sectors hold 4608. This keeps tableEntry inside the table up to
  // lastCluster().
  if (std::uint32_t{l.sectorsPerFat} * kSectorBytes < ((l.clusterCount + 2) * 3 + 1) / 2) {
    return std::nullopt;
  }
  if (s[38] == 0x29 || s[38] == 0x28) l.serial = u32(s + 39);
  return l;
}

void writeBootSector(const BootParameters& p, std::uint8_t* s) {
  std::memset(s, 0, kBootCodeAt);
  s[0] = 0xEB;  // jmp short kBootCodeAt
  // A short jump counts from the end of its own two bytes, hence 3Ch to reach 3Eh.
  s[1] = kBootCodeAt - 2;
  s[2] = 0x90;  // nop
  std::memcpy(s + 3, "TORVANE ", 8);
  put16(s + 11, kSectorBytes);
  s[13] = p.sectorsPerCluster;
  put16(s + 14, p.reservedSectors);
  s[16] = p.fatCount;
  put16(s + 17, p.rootEntries);
  put16(s + 19, p.totalSectors);
  s[21] = p.media;
  put16(s + 22, p.sectorsPerFat);
  put16(s + 24, p.sectorsPerTrack);
  put16(s + 26, p.heads);
  // 28: hidden sectors, 32: sectors beyond 65535, 36: the drive number, all 0
  s[38] = 0x29;  // the extended block follows
  put32(s + 39, p.serial);
  std::memcpy(s + 43, p.label.data(), 11);
  std::memcpy(s + 54, "FAT12   ", 8);
  s[510] = 0x55;
  s[511] = 0xAA;
}

// ---- Allocation table ---------------------------------------------------------------

void startTable(std::uint8_t* table, std::uint8_t media) {
  // Media byte F0h gives FF0h, and with entry 1 the table begins F0 FF FF. The other entries are
  // not touched, so the caller must have zeroed them to make their clusters free.
  setTableEntry(table, 0, static_cast<std::uint16_t>(0xF00 | media));
  setTableEntry(table, 1, kEndOfChain);
}

// ---- Directory entries --------------------------------------------------------------

std::int64_t writtenSecondsOf(const Entry& e) {
  return secondsOfDosStamp(u16(&e[field::kWrittenDate]), u16(&e[field::kWrittenTime]));
}

bool isLive(const Entry& e) {
  return e[field::kName] != kEndMark && e[field::kName] != kDeleted && !isLongNamePart(e);
}

// The rest of the field must be blank, so a damaged name that merely begins with a dot is not
// taken for one.
bool isDotEntry(const Entry& e) {
  return e[0] == '.' && (std::memcmp(&e[1], "          ", 10) == 0 ||
                         (e[1] == '.' && std::memcmp(&e[2], "         ", 9) == 0));
}

void setNameFields(Entry& e, const NameFields& fields) {
  std::memcpy(&e[field::kName], fields.data(), fields.size());
  // Left as E5h, the new entry would read as a deleted slot.
  if (e[field::kName] == kDeleted) e[field::kName] = kDeletedStandIn;
}

Entry makeEntry(const NameFields& fields, std::uint8_t attributes, std::uint16_t cluster,
                std::uint32_t size, std::int64_t now) {
  // Bytes that no setter below reaches stay zero.
  Entry e{};
  setNameFields(e, fields);
  setAttributes(e, attributes);
  std::uint16_t date, time;
  dosStamp(now, date, time);
  put16(&e[field::kCreatedTime], time);
  put16(&e[field::kCreatedDate], date);
  put16(&e[field::kAccessedDate], date);
  put16(&e[field::kWrittenTime], time);
  put16(&e[field::kWrittenDate], date);
  setFirstCluster(e, cluster);
  setSize(e, size);
  return e;
}

void stampWritten(Entry& e, std::int64_t now) {
  std::uint16_t date, time;
  dosStamp(now, date, time);
  put16(&e[field::kWrittenTime], time);
  put16(&e[field::kWrittenDate], date);
  put16(&e[field::kAccessedDate], date);
}

void dosStamp(std::int64_t seconds, std::uint16_t& date, std::uint16_t& time) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // The year has 7 bits counted from 1980, so tm_year 80 to 207 is the whole range.
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80 || tm.tm_year > 207) {
    date = (0 << 9) | (1 << 5) | 1;  // 1 January 1980, the first day a FAT date can hold
    time = 0;
    return;
  }
  // 15 March 2024 gives 44, 3 and 15, packed as 586Fh.
  date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  // Seconds are kept in steps of two: 13:45:31 becomes 6DAFh and reads back as 13:45:30.
  time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

std::int64_t secondsOfDosStamp(std::uint16_t date, std::uint16_t time) {
  std::tm tm{};
  tm.tm_year = 80 + (date >> 9);
  // A month or day of 0, as in an entry without a date, counts as 1; otherwise mktime would step
  // back into the month before.
  tm.tm_mon = std::max(1, (date >> 5) & 0x0F) - 1;
  tm.tm_mday = std::max(1, date & 0x1F);
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_sec = (time & 0x1F) * 2;
  // Lets mktime work out summer time for that date; the 0 from the initialiser would claim
  // standard time and shift summer stamps by the offset.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace torvane::platform::fat12
