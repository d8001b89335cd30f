// Interrupt 21h: the dispatcher, and the functions on drives, directories, the DTA and
// attributes. The handle functions are in dos_files.cpp, delete and rename in
// dos_file_names.cpp, the directory search in dos_find.cpp.
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform {

DosState& dosState(Machine& m) { return m.modules.get<DosState>(); }

void reportResult(Registers& r, DosError error) {
  r.setCarry(failed(error));
  if (failed(error)) r.ax = static_cast<std::uint16_t>(error);
}

std::string nameAtDsDx(const Machine& m, const Registers& r) {
  std::string name = m.memory.readAsciiz(r.ds, r.dx, kMaxDosName + 1);
  if (name.size() > kMaxDosName) return {};  // cut, it could name another file
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

bool longNameAt(const Machine& m, std::uint16_t segment, std::uint16_t offset, std::string& name) {
  name = m.memory.readAsciiz(segment, offset, kMaxLongName + 1);
  return name.size() <= kMaxLongName;
}

namespace {

// 0Eh: DL = drive (0 = A:). AL = the number of drives. An absent drive changes nothing.
void selectDisk(Machine& m, Registers& r) {
  if (r.dl() < 26) (void)drives(m).selectDrive(static_cast<char>('A' + r.dl()));
  r.setAl(3);
}

// 19h: AL = the current drive (0 = A:).
void currentDisk(Machine& m, Registers& r) {
  r.setAl(static_cast<std::uint8_t>(drives(m).currentDrive() - 'A'));
}

// 3Bh: the directory named at DS:DX becomes its drive's current directory.
void changeDirectory(Machine& m, Registers& r) {
  reportResult(r, drives(m).changeDirectory(nameAtDsDx(m, r)));
}

// 47h: DL = drive (0 = current, 1 = A:); the current directory without drive and leading
// backslash into the 64 bytes at DS:SI. A path that does not fit is error 3, buffer untouched.
void getCurrentDirectory(Machine& m, Registers& r) {
  const char drive = r.dl() == 0 ? drives(m).currentDrive() : static_cast<char>('A' + r.dl() - 1);
  const std::string full = r.dl() > 26 ? std::string() : drives(m).currentDirectory(drive);
  if (full.size() < 3) return reportResult(r, DosError::InvalidDrive);
  const std::string path = full.substr(3);
  if (path.size() > 63) return reportResult(r, DosError::PathNotFound);
  m.memory.write(r.ds, r.si, path.c_str(), path.size() + 1);
  r.ax = 0x0100;  // as DOS leaves it
  r.setCarry(false);
}

// 30h: AL = major, AH = minor version; BX and CX 0 (no OEM, no serial number).
void dosVersion(Machine& m, Registers& r) {
  r.setAl(m.options().dosMajor);
  r.setAh(m.options().dosMinor);
  r.bx = 0;
  r.cx = 0;
}

// 1Ah / 2Fh: set the DTA to DS:DX / report it in ES:BX.
void setDta(Machine& m, Registers& r) { dosState(m).dta = {r.ds, r.dx}; }
void getDta(Machine& m, Registers& r) {
  r.es = dosState(m).dta.segment;
  r.bx = dosState(m).dta.offset;
}

// Get (`set` false) or set the attributes (CX) of the file `name`.
void attributesOf(Machine& m, Registers& r, const std::string& name, bool set) {
  const Location file = drives(m).resolve(name);
  if (!file) return reportResult(r, file.error);
  if (!set) {
    EntryInfo info;
    const DosError e = file.fs->stat(file.path, info);
    if (!failed(e)) r.cx = info.attributes;
    return reportResult(r, e);
  }
  if (r.cx > 0xFF) return reportResult(r, DosError::AccessDenied);
  reportResult(r, file.fs->setAttributes(file.path, static_cast<std::uint8_t>(r.cx)));
}

// 4300h / 4301h: the attributes (CX) of the file named at DS:DX (trailing blanks removed).
void fileAttributes(Machine& m, Registers& r) {
  if (r.al() > 0x01) return reportResult(r, DosError::InvalidFunction);
  attributesOf(m, r, nameAtDsDx(m, r), r.al() == 0x01);
}

// 7143h: BL 00h get, 01h set the attributes (CX) of the file named at DS:DX, the name as it
// is, blanks and all, up to kMaxLongName bytes.
void longFileAttributes(Machine& m, Registers& r) {
  std::string name;
  if (!longNameAt(m, r.ds, r.dx, name)) return reportResult(r, DosError::InvalidName);
  if (r.bl() > 0x01) return reportResult(r, DosError::InvalidFunction);
  attributesOf(m, r, name, r.bl() == 0x01);
}

// 71h: the long-name functions, by AL. One that this DOS does not have answers AX = 7100h
// with carry, as a DOS without them does.
void longNameFunctions(Machine& m, Registers& r) {
  // clang-format off
  switch (r.al()) {
    case 0x41: return deleteMatching(m, r);      // delete, a pattern too
    case 0x42: return longSeek(m, r);            // 64-bit seek
    case 0x43: return longFileAttributes(m, r);  // get / set attributes
    case 0xA6: return handleInformation(m, r);   // file information by handle
    default:
      r.ax = 0x7100;
      r.setCarry(true);
      return;
  }
  // clang-format on
}

}  // namespace

// DOS services, interrupt 21h: function number in AH.
void dosService(Machine& m, Registers& r) {
  // clang-format off
  switch (r.ah()) {
    case 0x0E: return selectDisk(m, r);           // select disk
    case 0x19: return currentDisk(m, r);          // current disk
    case 0x1A: return setDta(m, r);               // set disk transfer area
    case 0x2F: return getDta(m, r);               // get disk transfer area
    case 0x30: return dosVersion(m, r);           // DOS version
    case 0x3B: return changeDirectory(m, r);      // change directory
    case 0x3C: return createFile(m, r);           // create or empty a file
    case 0x3D: return openFile(m, r);             // open a file
    case 0x3E: return closeFile(m, r);            // close a handle
    case 0x3F: return readFile(m, r);             // read
    case 0x40: return writeFile(m, r);            // write, or set the length
    case 0x41: return deleteFile(m, r);           // delete a file
    case 0x42: return seekFile(m, r);             // move the file pointer
    case 0x43: return fileAttributes(m, r);       // get (AL 0) / set (AL 1) attributes
    case 0x47: return getCurrentDirectory(m, r);  // get current directory
    case 0x4E: return findFirst(m, r);            // find first
    case 0x4F: return findNext(m, r);             // find next
    case 0x56: return renameFile(m, r);           // rename
    case 0x5B: return createNewFile(m, r);        // create a new file
    case 0x68: return commitFile(m, r);           // commit a file
    case 0x6C: return extendedOpen(m, r);         // extended open or create
    case 0x71: return longNameFunctions(m, r);    // long-name functions
    default: return;                              // unknown: no change
  }
  // clang-format on
}

}  // namespace torvane::platform
