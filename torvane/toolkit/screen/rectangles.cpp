#include "torvane/toolkit/screen/rectangles.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::toolkit {

namespace {
using platform::Video;

// The byte offset of cell (row, col) in the video segment. Offsets are 16-bit, so any
// row and column, however far off the screen, stay inside the segment.
std::uint16_t cellOffset(int row, int col) {
  return static_cast<std::uint16_t>((row - 1) * Video::kRowBytes + (col - 1) * 2);
}

// The segment of the visible text page, as the video service's mode query gives it.
std::uint16_t segmentOf(platform::Machine& m) {
  platform::Registers r;
  r.setAh(0x0F);
  m.interrupt(0x10, r);
  return r.al() == 7 ? Video::kMonoSegment : Video::kColourSegment;
}

// Block copies between video memory at segment:offset and a buffer; a block that would run
// past the end of memory wraps as the memory does.
void readVideo(platform::Memory& memory, std::uint16_t segment, std::uint16_t offset,
               std::span<char> out) {
  const auto at = platform::Memory::linear(segment, offset);
  if (at + out.size() > platform::Memory::kSize) {
    return memory.read(segment, offset, out.data(), out.size());
  }
  std::memcpy(out.data(), memory.data() + at, out.size());
}

void writeVideo(platform::Memory& memory, std::uint16_t segment, std::uint16_t offset,
                std::span<const char> in) {
  const auto at = platform::Memory::linear(segment, offset);
  if (at + in.size() > platform::Memory::kSize) {
    return memory.write(segment, offset, in.data(), in.size());
  }
  std::memcpy(memory.data() + at, in.data(), in.size());
}

// The row bytes of the buffer's rows, row i from byte 2 + i * rowBytes.
std::span<const char> bufferRow(const std::string& buffer, std::size_t i, std::size_t rowBytes) {
  return std::span<const char>(buffer).subspan(2 + i * rowBytes, rowBytes);
}

void copyOut(platform::Machine& m, std::int16_t row1, std::int16_t col1, std::int16_t row2,
             std::int16_t col2, std::string& buffer) {
  const int w = col2 - col1 + 1, h = row2 - row1 + 1;
  if (w < 1 || h < 1) return;
  const auto rowBytes = static_cast<std::size_t>(2 * w);
  const auto needed = 2 + rowBytes * static_cast<std::size_t>(h);
  if (buffer.size() < needed) buffer.resize(needed + 2, ' ');  // too short: lengthened
  const std::uint16_t segment = segmentOf(m);
  buffer[0] = static_cast<char>(col2 - col1);
  buffer[1] = static_cast<char>(row2 - row1);
  std::size_t at = 2;
  for (int r = row1; r <= row2; ++r, at += rowBytes) {
    readVideo(m.memory, segment, cellOffset(r, col1), std::span(buffer).subspan(at, rowBytes));
  }
}

void copyIn(platform::Machine& m, std::int16_t row, std::int16_t col, const std::string& buffer) {
  if (buffer.size() < 2) return;
  const std::uint16_t segment = segmentOf(m);
  const int w = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int h = static_cast<std::uint8_t>(buffer[1]) + 1;
  const auto rowBytes = static_cast<std::size_t>(2 * w);
  // Rows the buffer does not hold in full are not written.
  for (int i = 0; i < h && 2 + (static_cast<std::size_t>(i) + 1) * rowBytes <= buffer.size(); ++i) {
    writeVideo(m.memory, segment, cellOffset(row + i, col),
               bufferRow(buffer, static_cast<std::size_t>(i), rowBytes));
  }
}
}  // namespace

std::uint16_t videoSegment() { return segmentOf(platform::pc()); }

void copyRectangleOut(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                      std::string& buffer) {
  copyOut(platform::pc(), row1, col1, row2, col2, buffer);
}

void copyRectangleIn(std::int16_t row, std::int16_t col, const std::string& buffer) {
  copyIn(platform::pc(), row, col, buffer);
}

void saveRectangle(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                   std::string& buffer) {
  if (!(row1 >= 1 && row2 <= Video::kRows && col1 >= 1 && col2 <= Video::kColumns && row1 <= row2 &&
        col1 <= col2)) {
    return;
  }
  const int w = col2 - col1 + 1, h = row2 - row1 + 1;
  buffer.assign(static_cast<std::size_t>(2 * w * h + 4), ' ');
  copyOut(platform::pc(), row1, col1, row2, col2, buffer);
}

void restoreRectangle(std::int16_t row, std::int16_t col, const std::string& buffer) {
  if (row < 1 || row > Video::kRows || col < 1 || col > Video::kColumns || buffer.size() < 2) {
    return;
  }
  const int w = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int h = static_cast<std::uint8_t>(buffer[1]) + 1;
  if (buffer.size() < static_cast<std::size_t>(2 + 2 * w * h)) return;
  auto& m = platform::pc();
  const int rows = m.video.rows;
  if (col + w - 1 <= Video::kColumns && row + h - 1 <= rows) return copyIn(m, row, col, buffer);
  // Cells that would fall right of the last column or below the last line are left out.
  const std::uint16_t segment = segmentOf(m);
  const auto rowBytes = static_cast<std::size_t>(2 * w);
  const auto shownBytes = static_cast<std::size_t>(2 * std::min(w, Video::kColumns + 1 - col));
  for (int i = 0; i < h && row + i <= rows; ++i) {
    writeVideo(m.memory, segment, cellOffset(row + i, col),
               bufferRow(buffer, static_cast<std::size_t>(i), rowBytes).first(shownBytes));
  }
}

void paintAttributes(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t attribute) {
  auto& m = platform::pc();
  const std::uint16_t segment = segmentOf(m);
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      m.memory.setByte(segment, static_cast<std::uint16_t>(cellOffset(r, c) + 1),
                       static_cast<std::uint8_t>(attribute & 0xFF));
    }
  }
}

}  // namespace torvane::toolkit
