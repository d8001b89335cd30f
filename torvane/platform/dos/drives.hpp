#pragma once
// Drives and paths: the one place where DOS names become host paths.
//
// C: is the host file system: "C:\" is the host root, and C:'s current directory starts as
// the process's current directory. "\" and "/" both separate; a name without a drive lies
// on the current drive, a name without a leading separator in that drive's current
// directory; "~" and "~/..." mean the home directory. So "c:\games\tq\quebec-1.sav",
// "/home/me/q.sav", "saves/q.sav" and "~/q.sav" all name host files. A component that
// does not exist with its exact case falls back to a case-insensitive match, then to the
// short form (8.3) of a long host name. Names are code page 437 here and UTF-8 on the host;
// a component that exists on the host under its bytes taken as UTF-8 (and not as code page
// 437) is taken so, for names that come straight from the host.
//
// A: and B: are floppy drives, each empty or backed by a disk image file. An empty drive
// is not ready (71). The file system inside an image is not reached yet, so file and
// directory operations on an image-backed drive are not ready (71) too. D: to Z: do not
// exist: device unavailable (68).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvane::platform {

class Machine;

// A name turned into a host path, or the run-time error number that stops it.
struct HostPath {
  int error = 0;     // 0: `path` is usable
  char drive = 'C';  // the drive the name lies on
  std::string path;  // absolute host path (UTF-8), lexically normalised
  explicit operator bool() const { return error == 0; }
};

// The drives of one machine: the current drive, a current directory per drive, the disk
// images in the floppy drives.
class Drives {
 public:
  static constexpr char kHostDrive = 'C';

  Drives();

  char currentDrive() const { return current_; }
  // Makes drive `letter` (either case) current. A: and B: can be selected empty, as on a
  // real machine; the error comes with the first access. 0, or 68 for a drive that is not
  // there (5 for a character that is not a letter).
  int selectDrive(char letter);
  // Changes the current directory of the drive the name lies on (not the current drive).
  // 0, or 76 when the directory does not exist or is no directory, 71, 68, ...
  int changeDirectory(std::string_view name);
  // Drive letter, colon and the full path with backslashes ("C:\home\me", "A:\"), in code
  // page 437; drive 0 means the current one. Empty for a drive that is not there.
  std::string currentDirectory(char drive = 0) const;
  // The host path of a name (code page 437). The last component need not exist; an earlier
  // one that does not is 76. An empty name or one holding NUL is 64.
  HostPath resolve(std::string_view name) const;

  // Puts a disk image (host path) into floppy drive A or B, or takes it out.
  void insertDisk(char drive, std::string imagePath);
  void ejectDisk(char drive);
  std::optional<std::string> diskImage(char drive) const;

 private:
  char current_ = kHostDrive;
  std::string hostDirectory_;  // C:'s current directory, a host path
  std::optional<std::string> images_[2];
};

// The drives of the current machine, or of machine m.
Drives& drives();
Drives& drives(Machine& m);

// ---- Names --------------------------------------------------------------------------

// One name component, code page 437 to UTF-8: ASCII stays, every other byte becomes its
// glyph.
std::string dosNameToHost(std::string_view cp437);
// A host name (UTF-8) as code page 437, when every character has a byte that maps back to
// it; nullopt otherwise.
std::optional<std::string> hostNameToDos(std::string_view utf8);
// True when the name is a valid 8.3 name: 1-8 characters, optionally a dot and 1-3 more,
// none of them a blank, a control character or one of  " * + , / : ; < = > ? [ \ ] |.
// Lower case is allowed: host names keep their case.
bool fitsShortName(std::string_view cp437);
// Code page 437 names equal when letters are folded to one case (umlauts included).
bool sameDosName(std::string_view a, std::string_view b);
// True when `dosName` matches a pattern with * and ? as a DOS directory search does: name
// and extension are compared as fields of 8 and 3, "*" fills the rest of its field with
// "?", so "*.*" matches every name and "*" only names without an extension. "." and ".."
// match only a pattern whose name field is all "?". Case is ignored.
bool matchesDosPattern(std::string_view pattern, std::string_view dosName);
bool hasWildcards(std::string_view name);
// Splits "C:\DATEN\*.TXT" into the directory part "C:\DATEN\" and the last component
// "*.TXT"; a name without a directory part gives "." ("C:" for "C:*.TXT").
std::pair<std::string, std::string> splitDirectoryAndName(std::string_view name);

// One entry of a host directory as DOS programs see it.
struct DosEntry {
  std::string hostName;         // UTF-8, as on the host
  std::string dosName;          // code page 437: the host name when it is lossless and fits
                                // 8.3, else a short form "LONGNA~1.TXT" unique in its
                                // directory
  std::uint8_t attributes = 0;  // see file_attributes.hpp
  std::uint64_t size = 0;       // bytes; 0 for a directory
  std::int64_t modified_s = 0;  // seconds since the epoch
  std::uint32_t hostMode = 0;   // st_mode of what the name leads to (links followed)
};

// The entries of host directory hostDir sorted by host name, with short forms assigned in
// that order; with `withDots`, "." and ".." come first (never in the root). Entries that
// vanish while being read are left out. Returns 0 or the run-time error number.
int listDosDirectory(const std::string& hostDir, bool withDots, std::vector<DosEntry>& out);

}  // namespace torvane::platform
