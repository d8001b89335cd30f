/*
 * Puts a file name into a fixed buffer in the machine's memory and has DOS set the attribute bits.
 */
#include "torvane/toolkit/dialogs/file_attributes.hpp"

#include "torvane/platform/devices/machine.hpp"

namespace torvane::toolkit {

void setFileAttributes(const std::string& name, std::int16_t attributes) {
  auto& m = platform::pc();
  std::string buffer = name.substr(0, kAttributeNameBytes);
  // A short name is filled up, so nothing of an earlier, longer one stays in the buffer.
  buffer.resize(kAttributeNameBytes, ' ');
  buffer.push_back('\0');
  m.memory.write(kAttributeNameBuffer.segment, kAttributeNameBuffer.offset, buffer.data(),
                 buffer.size());
  platform::Registers r;
  r.ax = 0x4301;
  r.cx = static_cast<std::uint16_t>(attributes);
  r.ds = kAttributeNameBuffer.segment;
  r.dx = kAttributeNameBuffer.offset;
  m.interrupt(0x21, r);  // carry and AX say how it went; nobody asks
}

}  // namespace torvane::toolkit
