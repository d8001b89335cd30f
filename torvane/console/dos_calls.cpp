/*
 * File operations load a register set, run interrupt 21h and turn the carry flag into an error
 * code. Names, 64-bit offsets and data travel through fixed buffers in the machine's memory, so
 * each call overwrites what the last one left there and results must be copied out at once. An
 * open DosFile holds its machine, handle and a remembered file pointer; reads and writes first
 * seek to their offset, then move the data in pieces that fit the transfer buffer. A null machine
 * pointer marks the file as closed.
 */
#include <algorithm>
#include <cstring>

#include "torvane/console/dos_calls_internal.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::console::detail {

namespace {

using platform::DosError;
using platform::Machine;
using platform::Registers;

// Runs interrupt 21h. Carry is set before the call, so that a call nobody answers (no DOS,
// or a hook that takes it without a word) does not pass for success.
DosError callDos(Machine& m, Registers& r) {
  r.setCarry(true);
  m.interrupt(0x21, r);
  return r.carry() ? static_cast<DosError>(r.ax) : DosError::None;
}

// Puts `name` into the name buffer as an ASCIIZ string; false when DOS could not be handed
// it as it is.
bool placeName(Machine& m, const std::string& name) {
  // The terminating NUL needs a byte of its own, so 4095 characters fit and 4096 are refused. A
  // NUL inside the name would end it early and make DOS act on a different file.
  if (name.size() >= kNameBytes || name.find('\0') != std::string::npos) return false;
  m.memory.write(kNameBuffer.segment, kNameBuffer.offset, name.c_str(), name.size() + 1);
  return true;
}

// Points DS:DX at the name buffer, so placeName must have succeeded just before.
Registers withName(std::uint16_t ax) {
  Registers r;
  r.ax = ax;
  r.ds = kNameBuffer.segment;
  r.dx = kNameBuffer.offset;
  return r;
}

}  // namespace

DosFile::~DosFile() {
  if (!isOpen()) return;
  try {
    (void)close();
  } catch (...) {  // a hook that throws: nothing to report from here
  }
}

DosFile::DosFile(DosFile&& other) noexcept
    : machine_(other.machine_), handle_(other.handle_), pointer0_(other.pointer0_) {
  // Clearing the pointer is enough to make the source closed; its destructor then leaves the
  // handle to the new owner.
  other.machine_ = nullptr;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test, assigning a file to itself would close its handle. A different file's
  // handle is taken over only after the one held here has been given back.
  if (this != &other) {
    if (isOpen()) {
      try {
        (void)close();
      } catch (...) {
      }
    }
    machine_ = other.machine_;
    handle_ = other.handle_;
    pointer0_ = other.pointer0_;
    other.machine_ = nullptr;
  }
  return *this;
}

DosError DosFile::open(Machine& m, const std::string& name, const DosOpen& how,
                       std::uint16_t& action) {
  // The old file is closed before the new name is even checked, so after a failed open the object
  // is closed, whichever step failed.
  if (isOpen()) (void)close();
  action = kActionUnknown;
  if (!placeName(m, name)) return DosError::InvalidName;
  Registers r = withName(static_cast<std::uint16_t>(how.function << 8));
  switch (how.function) {
    case 0x3D:
      r.setAl(how.mode);
      break;
    case 0x6C:
      // Function 6Ch expects the name in DS:SI and the action in DX, so the DX that withName set
      // is replaced here.
      r.bx = how.mode;
      r.dx = how.action;
      r.si = kNameBuffer.offset;
      break;
    default:  // 3Ch, 5Bh: CX = 0, a normal file
      break;
  }
  if (const DosError e = callDos(m, r); failed(e)) return e;
  // The members are set only once DOS has granted the handle; until then isOpen stays false.
  machine_ = &m;
  handle_ = r.ax;
  pointer0_ = 0;
  if (how.function == 0x6C) action = r.cx;
  if (how.function == 0x5B) action = kCreated;
  return DosError::None;
}

DosError DosFile::seekTo(std::int64_t offset0) {
  if (pointer0_ == offset0) return DosError::None;
  // Forgotten before the call, so that after a failed seek the next one really asks DOS instead of
  // relying on an old position.
  pointer0_ = -1;
  Machine& m = *machine_;
  Registers r;
  r.bx = handle_;
  // Function 42h takes a 32-bit offset split over CX:DX: 12345678h goes as 1234h and 5678h. From
  // 100000000h on, 7142h reads all 64 bits from the offset buffer.
  if (offset0 >= 0 && offset0 <= 0xFFFFFFFF) {
    r.ax = 0x4200;
    r.cx = static_cast<std::uint16_t>(offset0 >> 16);
    r.dx = static_cast<std::uint16_t>(offset0 & 0xFFFF);
  } else {
    r.ax = 0x7142;
    r.setCl(0);
    r.ds = kOffsetBuffer.segment;
    r.dx = kOffsetBuffer.offset;
    m.memory.setQword(kOffsetBuffer.segment, kOffsetBuffer.offset,
                      static_cast<std::uint64_t>(offset0));
  }
  if (const DosError e = callDos(m, r); failed(e)) return e;
  pointer0_ = offset0;
  return DosError::None;
}

// Callers seek first, so the pointer is known here, and keep `count` within the transfer buffer,
// which also fits it into CX.
DosError DosFile::transfer(std::uint8_t function, std::size_t count, std::size_t& moved) {
  Registers r;
  r.setAh(function);
  r.bx = handle_;
  r.cx = static_cast<std::uint16_t>(count);
  r.ds = kTransferBuffer.segment;
  r.dx = kTransferBuffer.offset;
  if (const DosError e = callDos(*machine_, r); failed(e)) {
    pointer0_ = -1;
    return e;
  }
  // Capped because a hook may answer with any AX; a larger value would make read copy past the end
  // of the caller's span.
  moved = std::min<std::size_t>(r.ax, count);
  pointer0_ += static_cast<std::int64_t>(moved);
  return DosError::None;
}

DosError DosFile::read(std::int64_t offset0, std::span<char> into, std::size_t& got) {
  got = 0;
  if (!isOpen()) return DosError::InvalidHandle;
  if (const DosError e = seekTo(offset0); failed(e)) return e;
  Machine& m = *machine_;
  // One seek is enough, since each piece starts where the last ended. 150000 bytes are asked for
  // as 61440, 61440 and 27120. After an error, `got` still counts the pieces already copied.
  while (got < into.size()) {
    const std::size_t asked = std::min(into.size() - got, kTransferBytes);
    std::size_t n = 0;
    if (const DosError e = transfer(0x3F, asked, n); failed(e)) return e;
    m.memory.read(kTransferBuffer.segment, kTransferBuffer.offset, into.data() + got, n);
    got += n;
    if (n < asked) break;  // the end of the file
  }
  return DosError::None;
}

DosError DosFile::write(std::int64_t offset0, std::string_view bytes, std::size_t& done) {
  if (!isOpen()) return DosError::InvalidHandle;
  Machine& m = *machine_;
  // `done` is not reset, so the caller must start it at 0. If the second piece of 100000 bytes
  // fails, it stands at 61440 and a retry goes on from there. Empty input never gets as far as
  // function 40h, where a count of 0 would cut the file.
  while (done < bytes.size()) {
    if (const DosError e = seekTo(offset0 + static_cast<std::int64_t>(done)); failed(e)) return e;
    const std::size_t count = std::min(bytes.size() - done, kTransferBytes);
    m.memory.write(kTransferBuffer.segment, kTransferBuffer.offset, bytes.data() + done, count);
    std::size_t n = 0;
    if (const DosError e = transfer(0x40, count, n); failed(e)) return e;
    // DOS reports a full disk as success with 0 bytes moved; without this test the loop would
    // never end.
    if (n == 0) return DosError::DiskFull;
    done += n;
  }
  return DosError::None;
}

DosError DosFile::length(std::int64_t& bytes) {
  if (!isOpen()) return DosError::InvalidHandle;
  Machine& m = *machine_;
  pointer0_ = -1;
  m.memory.setQword(kOffsetBuffer.segment, kOffsetBuffer.offset, 0);
  Registers r;
  r.ax = 0x7142;
  r.bx = handle_;
  // CL = 2 seeks from the end, and with an offset of 0 the new position DOS writes back into the
  // buffer is the length. This really moves the pointer, which is why it is recorded below.
  r.setCl(2);
  r.ds = kOffsetBuffer.segment;
  r.dx = kOffsetBuffer.offset;
  if (const DosError e = callDos(m, r); failed(e)) return e;
  bytes = static_cast<std::int64_t>(m.memory.qword(kOffsetBuffer.segment, kOffsetBuffer.offset));
  pointer0_ = bytes;
  return DosError::None;
}

DosError DosFile::setLength(std::int64_t length0) {
  if (!isOpen()) return DosError::InvalidHandle;
  // The seek decides the new size, because a write of 0 bytes sets the end of the file at the
  // pointer.
  if (const DosError e = seekTo(length0); failed(e)) return e;
  Registers r;
  r.ax = 0x4000;
  r.bx = handle_;
  r.cx = 0;
  r.ds = kTransferBuffer.segment;
  r.dx = kTransferBuffer.offset;
  return callDos(*machine_, r);
}

DosError DosFile::commit() {
  if (!isOpen()) return DosError::InvalidHandle;
  Registers r;
  r.ax = 0x6800;
  r.bx = handle_;
  return callDos(*machine_, r);
}

DosError DosFile::identity(FileIdentity& out) {
  if (!isOpen()) return DosError::InvalidHandle;
  Machine& m = *machine_;
  Registers r;
  r.ax = 0x71A6;
  r.bx = handle_;
  r.ds = kInformationBuffer.segment;
  r.dx = kInformationBuffer.offset;
  if (const DosError e = callDos(m, r); failed(e)) return e;
  const auto field = [&m](std::uint16_t offset) {
    return m.memory.dword(kInformationBuffer.segment,
                          static_cast<std::uint16_t>(kInformationBuffer.offset + offset));
  };
  out.volume = field(0x1C);
  // The index comes as two halves, the high one first: 1 and 2 make 0000000100000002h.
  out.index = static_cast<std::uint64_t>(field(0x2C)) << 32 | field(0x30);
  return DosError::None;
}

DosError DosFile::close() {
  if (!isOpen()) return DosError::InvalidHandle;
  Machine& m = *machine_;
  // Cleared before the call so that a second close, or the destructor after a hook has thrown,
  // cannot give back a handle number that DOS may have issued again.
  machine_ = nullptr;  // gone, whatever DOS says
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle_;
  return callDos(m, r);
}

DosError dosDelete(Machine& m, const std::string& name) {
  if (!placeName(m, name)) return DosError::InvalidName;
  Registers r = withName(0x4100);
  return callDos(m, r);
}

DosError dosDeleteMatching(Machine& m, const std::string& pattern) {
  if (!placeName(m, pattern)) return DosError::InvalidName;
  Registers r = withName(0x7141);
  r.si = 1;  // * and ? allowed
  r.cx = 0;  // hidden and system files not searched, no attribute required
  return callDos(m, r);
}

DosError dosAttributes(Machine& m, const std::string& name, std::uint16_t& attributes) {
  if (!placeName(m, name)) return DosError::InvalidName;
  Registers r = withName(0x7143);
  // BL = 0 asks for the attributes instead of setting them. `attributes` stays as it was when the
  // call fails.
  r.setBl(0);
  if (const DosError e = callDos(m, r); failed(e)) return e;
  attributes = r.cx;
  return DosError::None;
}

DosError dosSelectDrive(Machine& m, char letter) {
  const char upper =
      (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper < 'A' || upper > 'Z') return DosError::InvalidParameter;
  const auto wanted = static_cast<std::uint8_t>(upper - 'A');
  Registers select;
  select.setAh(0x0E);
  select.setDl(wanted);
  // Function 0Eh does not report a bad drive through carry, so the result is checked by asking for
  // the current drive afterwards. Letter "c" becomes "C" and then drive 2. The preset FFh can
  // match no wanted drive, as those run from 0 to 25.
  m.interrupt(0x21, select);
  Registers current;
  current.setAh(0x19);
  current.setAl(0xFF);  // no DOS to answer: no drive
  m.interrupt(0x21, current);
  return current.al() == wanted ? DosError::None : DosError::InvalidDrive;
}

}  // namespace torvane::console::detail
