#pragma once
// The state and typed functions behind interrupt 21h (dos_service.cpp, dos_find.cpp,
// dos_files.cpp, dos_file_names.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/file_system.hpp"
#include "torvane/platform/machine/memory.hpp"
#include "torvane/platform/machine/registers.hpp"

namespace torvane::platform {

class Machine;

// Where the disk transfer area lies until a program sets its own (function 1Ah).
inline constexpr FarPtr kDefaultDta{0x0080, 0x0080};
// The longest name the functions read at DS:DX, terminator excluded.
inline constexpr std::size_t kMaxDosName = 127;
// The longest name the handle and long-name functions read (3Ch, 3Dh, 41h, 56h, 5Bh, 6Ch,
// 71xxh), terminator excluded: a host path. A longer one is refused, never cut.
inline constexpr std::size_t kMaxLongName = 4095;

// The find record at the DTA: 21 bytes the search keeps for itself, then the entry.
namespace find_record {
inline constexpr std::uint16_t kDrive = 0x00;     // 1 = A:
inline constexpr std::uint16_t kTemplate = 0x01;  // 11 bytes, the pattern as name fields
inline constexpr std::uint16_t kSearchAttr = 0x0C;
inline constexpr std::uint16_t kEntryIndex = 0x0D;  // word: entries handed out so far
inline constexpr std::uint16_t kSearchId = 0x0F;    // dword: the search this record belongs to
inline constexpr std::uint16_t kAttribute = 0x15;
inline constexpr std::uint16_t kTime = 0x16;  // hours<<11 | minutes<<5 | seconds/2
inline constexpr std::uint16_t kDate = 0x18;  // (year-1980)<<9 | month<<5 | day
inline constexpr std::uint16_t kSize = 0x1A;  // dword, least significant byte first
inline constexpr std::uint16_t kName = 0x1E;  // 13 bytes, NUL-terminated 8.3 name
inline constexpr std::uint16_t kLength = 0x2B;
}  // namespace find_record

// An open DOS file handle: the file, its pointer, and what the open allowed.
struct OpenHandle {
  FileHandle file;
  std::int64_t position0 = 0;    // where the next read or write starts
  std::uint8_t access = 0;       // 0 read, 1 write, 2 both
  bool commitEachWrite = false;  // 6Ch, BX bit 14: every write is made durable at once
};

// Handles 0..4 belong to the standard devices, which this DOS does not open for programs.
inline constexpr std::uint16_t kFirstFileHandle = 5;
inline constexpr std::size_t kMaxHandles = 0xFFFF;

struct DosState {
  FarPtr dta = kDefaultDta;
  // The open handles by number; a free number is empty. A machine that goes away closes
  // what is still open without reporting.
  std::vector<std::unique_ptr<OpenHandle>> handles;
  // A search hands out what it finds one entry at a time: the names that match are taken
  // when it begins, and each is looked at only when its turn comes, so that a program that
  // stops early pays for what it took.
  struct Search {
    char drive = 0;
    FileSystem* fs = nullptr;  // the drive's file system when the search began
    std::string dir;
    std::uint8_t wanted = 0;      // the attributes asked for (CX)
    std::vector<DirEntry> ready;  // entries known already: ".", "..", the label
    std::vector<DirName> names;   // the matching names, looked at in turn
    std::size_t next = 0;         // into ready, then into names
  };
  std::map<std::uint32_t, Search> searches;  // the latest few, by id
  std::uint32_t nextSearchId = 1;
};

DosState& dosState(Machine& m);

// Sets carry and AX = the error code when `error` is not None; clears carry else.
void reportResult(Registers& r, DosError error);
// The ASCIIZ name at DS:DX, trailing blanks removed. A name longer than kMaxDosName reads
// as no name (empty), which every function refuses, never as its first bytes.
std::string nameAtDsDx(const Machine& m, const Registers& r);

// The ASCIIZ name at seg:off exactly as it is (blanks kept), up to kMaxLongName bytes;
// false when no NUL ends it within them.
bool longNameAt(const Machine& m, std::uint16_t segment, std::uint16_t offset, std::string& name);

void findFirst(Machine& m, Registers& r);  // 4Eh
void findNext(Machine& m, Registers& r);   // 4Fh

// The handle functions (dos_files.cpp).
void createFile(Machine& m, Registers& r);         // 3Ch
void openFile(Machine& m, Registers& r);           // 3Dh
void closeFile(Machine& m, Registers& r);          // 3Eh
void readFile(Machine& m, Registers& r);           // 3Fh
void writeFile(Machine& m, Registers& r);          // 40h
void seekFile(Machine& m, Registers& r);           // 42h
void createNewFile(Machine& m, Registers& r);      // 5Bh
void commitFile(Machine& m, Registers& r);         // 68h
void extendedOpen(Machine& m, Registers& r);       // 6Ch
void longSeek(Machine& m, Registers& r);           // 7142h
void handleInformation(Machine& m, Registers& r);  // 71A6h

// The functions on names (dos_file_names.cpp).
void deleteFile(Machine& m, Registers& r);      // 41h
void renameFile(Machine& m, Registers& r);      // 56h
void deleteMatching(Machine& m, Registers& r);  // 7141h

// The DOS's services as the vector table's entries run them.
void dosService(Machine& m, Registers& r);          // interrupt 21h
void printScreenService(Machine& m, Registers& r);  // interrupt 05h: the screen to PRN

}  // namespace torvane::platform
