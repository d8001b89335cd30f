// Interrupt 21h, the handle functions: a file is opened by name once and then read, written,
// moved in and closed by its handle number, as a DOS program's runtime uses it. On failure
// carry is set and AX holds the DOS error code; on success carry is clear.
//
//   3Ch create       CX attributes, DS:DX name          AX handle (read and write). Creates
//                                                       the file, or empties the one there.
//   3Dh open         AL open mode, DS:DX name           AX handle. Never creates.
//   3Eh close        BX handle                          The handle is free even when the
//                                                       close reports an error.
//   3Fh read         BX handle, CX count, DS:DX buffer  AX bytes read, 0 at the end.
//   40h write        BX handle, CX count, DS:DX bytes   AX bytes written; fewer than CX: the
//                                                       disk is full (the next write says
//                                                       why). CX = 0 cuts or lengthens the
//                                                       file to the pointer (a gap is NUL).
//   42h seek         BX handle, AL origin (0 start,     DX:AX the new pointer. A pointer that
//                    1 pointer, 2 end), CX:DX offset    does not fit 32 bits, or lies before
//                    (unsigned from the start, signed   the start, is InvalidParameter and
//                    otherwise)                         the pointer stays.
//   5Bh create new   CX attributes, DS:DX name          AX handle. FileExists when anything
//                                                       holds the name (a file, a directory,
//                                                       a link, even one that leads nowhere).
//   68h commit       BX handle                          What was written is durable.
//   6Ch open/create  AL 00h, BX open mode (bit 14:      AX handle, CX action taken: 1 opened,
//                    commit every write), CX            2 created, 3 replaced (emptied).
//                    attributes, DX action (low
//                    nibble if the name exists: 0 fail, 1 open, 2 empty it; high nibble if
//                    it does not: 0 fail, 1 create), DS:SI name
//   7142h long seek  BX handle, CL origin, DS:DX a      The new pointer written back into
//                    signed 64-bit offset               the 8 bytes at DS:DX. Files and
//                                                       pointers past 4 GiB need it.
//   71A6h handle     BX handle, DS:DX 52 bytes          The file's record (below).
//   information
//
// The open mode (AL of 3Dh, BL of 6Ch): bits 0-2 the access (0 read, 1 write, 2 both; other
// values are InvalidFunction), bits 4-6 (sharing) and bit 7 (inheritance) are accepted and
// have no effect: there is one program and no child process. Bit 3, which DOS leaves
// reserved, is this system's own (TV-DOS) no-follow bit: a name whose last component is a
// symbolic link is refused (AccessDenied) instead of opening what it leads to.
//
// Every open takes regular files only: a directory, FIFO, socket or device is AccessDenied,
// looked at before the open and never opened in a way that could block or wake a device.
// The file opened must be the file looked at: a name that came to name another file between
// the look and the open (replaced, or made a link elsewhere) is refused (AccessDenied), and
// a file is emptied (3Ch, 6Ch action 2) only after that check. A name with * or ? is
// InvalidName. Attributes given for a new file (CX of 3Ch, 5Bh, 6Ch) apply to it
// (read-only, hidden, system, archive; the handle stays writable); a directory or label
// bit there is AccessDenied.
//
// The 71A6h record: +00h dword attributes, +04h, +0Ch, +14h creation, last access and last
// write time (each the modification time, 100 ns steps since 1601-01-01), +1Ch dword volume
// serial number, +20h and +24h dwords size high and low, +28h dword links (1), +2Ch and +30h
// dwords file identifier high and low. Volume serial number and identifier tell files apart:
// two handles with equal ones are the same file.
#include <algorithm>
#include <limits>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/dos/dos_names.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/dos/file_attributes.hpp"

namespace torvane::platform {

namespace {

constexpr std::uint8_t kAccessBits = 0x07;
constexpr std::uint8_t kNoFollow = 0x08;            // TV-DOS: never follow a final link
constexpr std::uint16_t kCommitEachWrite = 0x4000;  // 6Ch: BX bit 14

// What an open does with the name: the functions differ only in this.
struct OpenRequest {
  std::uint8_t mode = 0;         // the open mode byte
  bool openExisting = true;      // a file there is opened ...
  bool emptyExisting = false;    // ... and emptied
  bool createMissing = false;    // a missing one is made
  std::uint16_t attributes = 0;  // of a file made
  bool commitEachWrite = false;
};

enum Action : std::uint16_t { kOpened = 1, kCreated = 2, kReplaced = 3 };

OpenHandle* handleAt(Machine& m, std::uint16_t number) {
  auto& handles = dosState(m).handles;
  if (number < kFirstFileHandle || number >= handles.size()) return nullptr;
  return handles[number].get();
}

// Gives `file` the lowest free handle number.
DosError addHandle(Machine& m, std::unique_ptr<OpenHandle> h, std::uint16_t& number) {
  auto& handles = dosState(m).handles;
  if (handles.size() < kFirstFileHandle) handles.resize(kFirstFileHandle);
  std::size_t n = kFirstFileHandle;
  while (n < handles.size() && handles[n]) ++n;
  if (n >= kMaxHandles) return DosError::TooManyOpenFiles;
  if (n == handles.size()) handles.emplace_back();
  handles[n] = std::move(h);
  number = static_cast<std::uint16_t>(n);
  return DosError::None;
}

DosError openByName(Machine& m, const std::string& name, const OpenRequest& q,
                    std::uint16_t& number, std::uint16_t& action) {
  const std::uint8_t access = q.mode & kAccessBits;
  if (access > 2) return DosError::InvalidFunction;
  if (q.createMissing && (q.attributes & (attr::kDirectory | attr::kVolumeLabel))) {
    return DosError::AccessDenied;
  }
  if (hasWildcards(name)) return DosError::InvalidName;
  const Location at = drives(m).resolve(name);
  if (!at) return at.error;
  OpenMode how;
  how.read = access != 1;
  how.write = access != 0;
  FileHandle file;
  bool created = false, replaced = false;
  if (!q.openExisting) {
    // New or nothing: a name held by anything is refused, and no link is followed.
    how.create = how.exclusive = true;
    if (const DosError e = at.fs->open(at.path, how, file); failed(e)) return e;
    created = true;
  } else {
    EntryInfo before;
    const bool existed = !failed(at.fs->stat(at.path, before));
    if (!existed && !q.createMissing) return DosError::FileNotFound;
    if (existed && (q.mode & kNoFollow) && before.link) return DosError::AccessDenied;
    how.create = q.createMissing;
    how.noFollow = (q.mode & kNoFollow) != 0;
    how.write = how.write || (existed && q.emptyExisting);
    if (const DosError e = at.fs->open(at.path, how, file); failed(e)) return e;
    if (existed) {
      EntryInfo opened;
      if (failed(file->info(opened)) || !opened.sameFileAs(before)) return DosError::AccessDenied;
      if (q.emptyExisting) {
        if (const DosError e = file->truncate(0); failed(e)) return e;
        replaced = true;
      }
    }
    created = !existed;
  }
  constexpr std::uint8_t kMarks = attr::kReadOnly | attr::kHidden | attr::kSystem;
  if (created && (q.attributes & kMarks)) {
    const auto bits = static_cast<std::uint8_t>((q.attributes & kMarks) | attr::kArchive);
    if (const DosError e = at.fs->setAttributes(at.path, bits); failed(e)) return e;
  }
  auto h = std::make_unique<OpenHandle>();
  h->file = std::move(file);
  h->access = access;
  h->commitEachWrite = q.commitEachWrite;
  if (const DosError e = addHandle(m, std::move(h), number); failed(e)) return e;
  action = created ? kCreated : replaced ? kReplaced : kOpened;
  return DosError::None;
}

// Runs the open named at seg:off and reports it: AX the handle, and CX the action taken
// when `actionInCx`.
void openAndReport(Machine& m, Registers& r, std::uint16_t segment, std::uint16_t offset,
                   const OpenRequest& q, bool actionInCx) {
  std::string name;
  if (!longNameAt(m, segment, offset, name)) return reportResult(r, DosError::InvalidName);
  std::uint16_t number = 0, action = 0;
  if (const DosError e = openByName(m, name, q, number, action); failed(e)) {
    return reportResult(r, e);
  }
  r.ax = number;
  if (actionInCx) r.cx = action;
  r.setCarry(false);
}

// The handle in BX, or the error reported.
OpenHandle* handleInBx(Machine& m, Registers& r) {
  OpenHandle* h = handleAt(m, r.bx);
  if (h == nullptr) reportResult(r, DosError::InvalidHandle);
  return h;
}

// The bytes of memory at seg:off, `count` of them, as one block when they do not run past
// the end of the megabyte (they wrap there, and are copied then).
std::span<char> memoryBlock(Machine& m, std::uint16_t segment, std::uint16_t offset,
                            std::size_t count, std::string& copy) {
  const std::uint32_t linear = Memory::linear(segment, offset);
  if (linear + count <= Memory::kSize) {
    return {reinterpret_cast<char*>(m.memory.data()) + linear, count};
  }
  copy = m.memory.readString(segment, offset, count);
  return {copy.data(), copy.size()};
}

// Cuts or lengthens the file to `length0` bytes.
DosError setLength(OpenedFile& file, std::int64_t length0) {
  std::int64_t now = 0;
  if (const DosError e = file.length(now); failed(e)) return e;
  if (length0 < now) return file.truncate(length0);
  if (length0 == now) return DosError::None;
  std::size_t done = 0;
  return file.writeAt(length0 - 1, std::string_view("\0", 1), done);
}

// The pointer `offset` bytes from `origin` (0 start, 1 pointer, 2 end), or the error.
DosError movedPointer(OpenHandle& h, std::uint8_t origin, std::int64_t offset,
                      std::int64_t& position0) {
  std::int64_t base = 0;
  switch (origin) {
    case 0:
      break;
    case 1:
      base = h.position0;
      break;
    case 2:
      if (const DosError e = h.file->length(base); failed(e)) return e;
      break;
    default:
      return DosError::InvalidFunction;
  }
  if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
      base + offset < 0) {
    return DosError::InvalidParameter;
  }
  position0 = base + offset;
  return DosError::None;
}

// 100 ns steps since 1601-01-01 for seconds since 1970-01-01.
std::uint64_t fileTime(std::int64_t seconds) {
  constexpr std::int64_t kEpochDifference_s = 11644473600;
  const std::int64_t s = std::max<std::int64_t>(seconds + kEpochDifference_s, 0);
  return static_cast<std::uint64_t>(s) * 10'000'000u;
}

}  // namespace

void createFile(Machine& m, Registers& r) {
  OpenRequest q;
  q.mode = 2;
  q.emptyExisting = q.createMissing = true;
  q.attributes = r.cx;
  openAndReport(m, r, r.ds, r.dx, q, false);
}

void openFile(Machine& m, Registers& r) {
  OpenRequest q;
  q.mode = r.al();
  openAndReport(m, r, r.ds, r.dx, q, false);
}

void createNewFile(Machine& m, Registers& r) {
  OpenRequest q;
  q.mode = 2;
  q.openExisting = false;
  q.createMissing = true;
  q.attributes = r.cx;
  openAndReport(m, r, r.ds, r.dx, q, false);
}

void extendedOpen(Machine& m, Registers& r) {
  const std::uint8_t ifExists = r.dl() & 0x0F, ifMissing = r.dl() >> 4;
  if (r.al() != 0 || r.dh() != 0 || ifExists > 2 || ifMissing > 1 ||
      (ifExists == 0 && ifMissing == 0)) {
    return reportResult(r, DosError::InvalidFunction);
  }
  OpenRequest q;
  q.mode = r.bl();
  q.openExisting = ifExists != 0;
  q.emptyExisting = ifExists == 2;
  q.createMissing = ifMissing == 1;
  q.attributes = r.cx;
  q.commitEachWrite = (r.bx & kCommitEachWrite) != 0;
  openAndReport(m, r, r.ds, r.si, q, true);
}

void closeFile(Machine& m, Registers& r) {
  if (handleInBx(m, r) == nullptr) return;
  const std::unique_ptr<OpenHandle> h = std::move(dosState(m).handles[r.bx]);
  reportResult(r, h->file->close());
}

void readFile(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  if (h->access == 1) return reportResult(r, DosError::AccessDenied);
  std::string copy;
  const std::span<char> into = memoryBlock(m, r.ds, r.dx, r.cx, copy);
  std::size_t got = 0;
  const DosError e = h->file->readAt(h->position0, into, got);
  if (!copy.empty()) m.memory.write(r.ds, r.dx, copy.data(), got);
  h->position0 += static_cast<std::int64_t>(got);
  // What was read counts; a failure after it shows on the next read.
  if (failed(e) && got == 0) return reportResult(r, e);
  r.ax = static_cast<std::uint16_t>(got);
  r.setCarry(false);
}

void writeFile(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  if (h->access == 0) return reportResult(r, DosError::AccessDenied);
  if (r.cx == 0) {
    const DosError e = setLength(*h->file, h->position0);
    if (!failed(e)) r.ax = 0;
    return reportResult(r, e);
  }
  std::string copy;
  const std::span<char> from = memoryBlock(m, r.ds, r.dx, r.cx, copy);
  std::size_t done = 0;
  const DosError e =
      h->file->writeAt(h->position0, std::string_view(from.data(), from.size()), done);
  h->position0 += static_cast<std::int64_t>(done);
  // A short count says the disk is full; the error itself comes with the next write.
  if (failed(e) && done == 0) return reportResult(r, e);
  if (h->commitEachWrite) {
    if (const DosError s = h->file->sync(); failed(s)) return reportResult(r, s);
  }
  r.ax = static_cast<std::uint16_t>(done);
  r.setCarry(false);
}

void seekFile(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  const std::uint32_t raw = (static_cast<std::uint32_t>(r.cx) << 16) | r.dx;
  const std::int64_t offset = r.al() == 0
                                  ? static_cast<std::int64_t>(raw)
                                  : static_cast<std::int64_t>(static_cast<std::int32_t>(raw));
  std::int64_t position0 = 0;
  if (const DosError e = movedPointer(*h, r.al(), offset, position0); failed(e)) {
    return reportResult(r, e);
  }
  if (position0 > 0xFFFFFFFF) return reportResult(r, DosError::InvalidParameter);
  h->position0 = position0;
  r.dx = static_cast<std::uint16_t>(position0 >> 16);
  r.ax = static_cast<std::uint16_t>(position0 & 0xFFFF);
  r.setCarry(false);
}

void longSeek(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  const auto offset = static_cast<std::int64_t>(m.memory.qword(r.ds, r.dx));
  std::int64_t position0 = 0;
  if (const DosError e = movedPointer(*h, r.cl(), offset, position0); failed(e)) {
    return reportResult(r, e);
  }
  h->position0 = position0;
  m.memory.setQword(r.ds, r.dx, static_cast<std::uint64_t>(position0));
  r.setCarry(false);
}

void commitFile(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  reportResult(r, h->file->sync());
}

void handleInformation(Machine& m, Registers& r) {
  OpenHandle* h = handleInBx(m, r);
  if (h == nullptr) return;
  EntryInfo info;
  std::int64_t length = 0;
  if (const DosError e = h->file->info(info); failed(e)) return reportResult(r, e);
  if (const DosError e = h->file->length(length); failed(e)) return reportResult(r, e);
  Memory& mem = m.memory;
  const auto at = [&](std::uint16_t offset) { return static_cast<std::uint16_t>(r.dx + offset); };
  mem.setDword(r.ds, at(0x00), info.attributes);
  for (const int time : {0x04, 0x0C, 0x14}) {
    mem.setQword(r.ds, at(static_cast<std::uint16_t>(time)), fileTime(info.modified_s));
  }
  mem.setDword(r.ds, at(0x1C), static_cast<std::uint32_t>(info.device ^ (info.device >> 32)));
  mem.setDword(r.ds, at(0x20),
               static_cast<std::uint32_t>(static_cast<std::uint64_t>(length) >> 32));
  mem.setDword(r.ds, at(0x24), static_cast<std::uint32_t>(length & 0xFFFFFFFF));
  mem.setDword(r.ds, at(0x28), 1);
  mem.setDword(r.ds, at(0x2C), static_cast<std::uint32_t>(info.inode >> 32));
  mem.setDword(r.ds, at(0x30), static_cast<std::uint32_t>(info.inode & 0xFFFFFFFF));
  r.setCarry(false);
}

}  // namespace torvane::platform
