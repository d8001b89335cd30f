// Interrupt 21h, functions 4Eh and 4Fh: the directory search through the find record at the
// disk transfer area.
//
// The search takes every matching entry of the directory when it begins (in the file
// system's order, "." and ".." first outside the root) and hands one out per call. Names
// are the DOS names of the entries (file_system.hpp): a host name that is not a valid 8.3
// name is given as its short alias ("LONGNA~1.TXT"), which every name lookup understands,
// so nothing is hidden and every name handed out can be opened. A search for the volume
// label alone finds the label of a file system that has one.
#include <ctime>

#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {

namespace {
constexpr std::size_t kKeptSearches = 16;

void noMoreFiles(Registers& r) { reportResult(r, DosError::NoMoreFiles); }

// Directory time and date words of a host time stamp, in local time, clamped to
// 1980-01-01 .. 2107-12-31.
std::pair<std::uint16_t, std::uint16_t> dosTimeAndDate(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return {0, (0 << 9) | (1 << 5) | 1};
  if (tm.tm_year > 207) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  const auto time =
      static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  const auto date =
      static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return {time, date};
}

constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;

// Normal files are always found; hidden, system and directory entries only when asked for.
bool wantedEntry(const DirEntry& e, std::uint8_t wanted) {
  return (e.info.attributes & kSpecial & ~wanted) == 0;
}

// The search's next entry that is still there and wanted, into `out`; false when none is
// left (or the drive no longer has the file system the search began on).
bool nextEntry(Machine& m, DosState::Search& search, DirEntry& out) {
  while (search.next < search.ready.size()) {
    out = search.ready[search.next++];
    if (wantedEntry(out, search.wanted)) return true;
  }
  if (drives(m).fileSystem(search.drive) != search.fs) return false;
  while (search.next - search.ready.size() < search.names.size()) {
    DirName& n = search.names[search.next++ - search.ready.size()];
    out.name = std::move(n.name);
    out.dosName = std::move(n.dosName);
    if (failed(search.fs->stat(search.fs->childPath(search.dir, out.name), out.info))) continue;
    if (wantedEntry(out, search.wanted)) return true;
  }
  return false;
}

// Hands out the search's next entry into the find record, or reports that none is left.
void handOut(Machine& m, Registers& r, std::uint32_t id) {
  auto& state = dosState(m);
  const auto it = state.searches.find(id);
  DirEntry e;
  if (it == state.searches.end() || !nextEntry(m, it->second, e)) {
    if (it != state.searches.end()) state.searches.erase(it);
    return noMoreFiles(r);
  }
  auto& search = it->second;
  const FarPtr dta = state.dta;
  const auto at = [&](std::uint16_t offset) {
    return static_cast<std::uint16_t>(dta.offset + offset);
  };
  Memory& mem = m.memory;
  mem.setWord(dta.segment, at(find_record::kEntryIndex),
              static_cast<std::uint16_t>(search.next & 0xFFFF));
  mem.setDword(dta.segment, at(find_record::kSearchId), id);
  mem.setByte(dta.segment, at(find_record::kAttribute), e.info.attributes);
  const auto [time, date] = dosTimeAndDate(e.info.modified_s);
  mem.setWord(dta.segment, at(find_record::kTime), time);
  mem.setWord(dta.segment, at(find_record::kDate), date);
  mem.setDword(dta.segment, at(find_record::kSize),
               static_cast<std::uint32_t>(std::min<std::uint64_t>(e.info.size, 0xFFFFFFFFu)));
  char name[13] = {};
  e.dosName.copy(name, 12);
  mem.write(dta.segment, at(find_record::kName), name, sizeof name);
  r.ax = 0;
  r.setCarry(false);
}

// "." and ".." of a directory that is not the root, as directory entries.
void addDots(FileSystem& fs, const std::string& dir, std::vector<DirEntry>& out) {
  EntryInfo self;
  if (failed(fs.stat(dir, self))) return;
  self.attributes = attr::kDirectory;
  self.size = 0;
  for (const char* dots : {".", ".."}) out.push_back({dots, dots, self});
}

}  // namespace

// 4Eh: CX = attributes, DS:DX = the pattern with optional drive and path. Normal files are
// always found; hidden, system and directory entries only when CX has their bit.
void findFirst(Machine& m, Registers& r) {
  const std::string searched = nameAtDsDx(m, r);
  const auto [dirName, pattern] = splitDirectoryAndName(searched);
  const Location dir = drives(m).resolve(dirName);
  if (!dir) {
    return reportResult(r, dir.error == DosError::FileNotFound ? DosError::PathNotFound
                                                               : dir.error);
  }
  EntryInfo info;
  if (failed(dir.fs->stat(dir.path, info)) || info.kind != EntryKind::Directory) {
    return reportResult(r, DosError::PathNotFound);
  }
  const std::uint8_t wanted = static_cast<std::uint8_t>(r.cx & 0xFF);
  if (pattern.empty()) return noMoreFiles(r);

  DosState::Search search;
  search.drive = dir.drive;
  search.fs = dir.fs;
  search.dir = dir.path;
  search.wanted = wanted;
  if (wanted == attr::kVolumeLabel) {
    // The label alone: the root's label entry, when the file system keeps one.
    const std::string label = dir.fs->label();
    if (label.empty() || !matchesDosPattern(pattern, label)) return noMoreFiles(r);
    EntryInfo labelInfo;
    labelInfo.attributes = attr::kVolumeLabel;
    search.ready.push_back({label, label, labelInfo});
    search.wanted = 0xFF;
  } else {
    std::vector<DirEntry> dots;
    if (dir.path != dir.fs->root()) addDots(*dir.fs, dir.path, dots);
    for (auto& d : dots) {
      if (matchesDosPattern(pattern, d.dosName)) search.ready.push_back(std::move(d));
    }
    std::vector<DirName> names;
    if (const DosError e = dir.fs->listNames(dir.path, names); failed(e)) return reportResult(r, e);
    for (auto& n : names) {
      bool match = matchesDosPattern(pattern, n.dosName);
      if (!match && !hasWildcards(pattern)) {
        const auto asDos = hostNameToDos(n.name);
        match = asDos && sameDosName(*asDos, pattern);
      }
      if (match) search.names.push_back(std::move(n));
    }
  }

  auto& state = dosState(m);
  const std::uint32_t id = state.nextSearchId++;
  state.searches[id] = std::move(search);
  while (state.searches.size() > kKeptSearches) state.searches.erase(state.searches.begin());

  const FarPtr dta = state.dta;
  m.memory.setByte(dta.segment, static_cast<std::uint16_t>(dta.offset + find_record::kDrive),
                   static_cast<std::uint8_t>(dir.drive - 'A' + 1));
  const std::string fields = patternFields(pattern);
  m.memory.write(dta.segment, static_cast<std::uint16_t>(dta.offset + find_record::kTemplate),
                 fields.data(), fields.size());
  m.memory.setByte(dta.segment, static_cast<std::uint16_t>(dta.offset + find_record::kSearchAttr),
                   wanted);
  handOut(m, r, id);
}

// 4Fh: the next entry of the search whose record is at the DTA.
void findNext(Machine& m, Registers& r) {
  const FarPtr dta = dosState(m).dta;
  handOut(
      m, r,
      m.memory.dword(dta.segment, static_cast<std::uint16_t>(dta.offset + find_record::kSearchId)));
}

}  // namespace torvane::platform
