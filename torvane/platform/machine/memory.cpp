/*
 * Keeps the machine's megabyte in one heap block and turns each segment:offset into an index into
 * it. Words, doublewords and quadwords are built from byte() and setByte() in halves, low half
 * first, so byte order does not depend on the host. Block copies and string reads convert the
 * address once and then step through physical memory, so the two groups differ at the end of a
 * segment.
 */
#include "torvane/platform/machine/memory.hpp"

#include <new>

namespace torvane::platform {

Memory::Memory() : bytes_(static_cast<std::uint8_t*>(std::calloc(kSize, 1))) {
  // calloc reports failure with null, and the accessors use the pointer unchecked.
  if (!bytes_) throw std::bad_alloc();
}

std::uint8_t Memory::byte(std::uint16_t segment, std::uint16_t offset) const {
  return bytes_.get()[linear(segment, offset)];
}

void Memory::setByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  bytes_.get()[linear(segment, offset)] = value;
}

std::uint16_t Memory::word(std::uint16_t segment, std::uint16_t offset) const {
  // The cast cuts offset + 1 to 16 bits: the word at 1000:FFFF has its low byte at 1FFFFh and its
  // high byte at 10000h.
  return static_cast<std::uint16_t>(byte(segment, offset) |
                                    (byte(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

void Memory::setWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  setByte(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
  setByte(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t Memory::dword(std::uint16_t segment, std::uint16_t offset) const {
  // Widened before the shift, since a word of 8000h or more shifted by 16 would overflow int.
  return word(segment, offset) |
         static_cast<std::uint32_t>(word(segment, static_cast<std::uint16_t>(offset + 2))) << 16;
}

void Memory::setDword(std::uint16_t segment, std::uint16_t offset, std::uint32_t value) {
  setWord(segment, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  setWord(segment, static_cast<std::uint16_t>(offset + 2), static_cast<std::uint16_t>(value >> 16));
}

std::uint64_t Memory::qword(std::uint16_t segment, std::uint16_t offset) const {
  return dword(segment, offset) |
         static_cast<std::uint64_t>(dword(segment, static_cast<std::uint16_t>(offset + 4))) << 32;
}

void Memory::setQword(std::uint16_t segment, std::uint16_t offset, std::uint64_t value) {
  setDword(segment, offset, static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
  setDword(segment, static_cast<std::uint16_t>(offset + 4),
           static_cast<std::uint32_t>(value >> 32));
}

void Memory::read(std::uint16_t segment, std::uint16_t offset, char* out,
                  std::size_t count) const {
  // Unlike word(), this runs on past offset FFFF: two bytes from 1000:FFFF are 1FFFFh and 20000h.
  std::uint32_t at = linear(segment, offset);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<char>(bytes_.get()[at]);
    // The mask works because kSize is a power of two: FFFFFh + 1 becomes 0.
    at = (at + 1) & (kSize - 1);
  }
}

void Memory::write(std::uint16_t segment, std::uint16_t offset, const char* in,
                   std::size_t count) {
  std::uint32_t at = linear(segment, offset);
  for (std::size_t i = 0; i < count; ++i) {
    bytes_.get()[at] = static_cast<std::uint8_t>(in[i]);
    at = (at + 1) & (kSize - 1);
  }
}

std::string Memory::readString(std::uint16_t segment, std::uint16_t offset,
                               std::size_t count) const {
  // Sized up front because read() fills existing storage; NULs in the block stay in the result.
  std::string s(count, '\0');
  read(segment, offset, s.data(), count);
  return s;
}

std::string Memory::readAsciiz(std::uint16_t segment, std::uint16_t offset,
                               std::size_t limit) const {
  std::string s;
  std::uint32_t at = linear(segment, offset);
  // The limit is tested first, so 0 gives an empty string and a missing NUL cannot loop forever.
  while (s.size() < limit && bytes_.get()[at] != 0) {
    s.push_back(static_cast<char>(bytes_.get()[at]));
    at = (at + 1) & (kSize - 1);
  }
  return s;
}

}  // namespace torvane::platform
