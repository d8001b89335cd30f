#include "torvane/toolkit/screen/rectangles.hpp"

#include <algorithm>
#include <cstring>

#include "torvane/platform/machine/machine.hpp"

namespace torvane::toolkit {

namespace {
constexpr int kRowBytes = 160;

// The byte offset of cell (row, col) in the video segment. Offsets are 16-bit, so any
// row and column, however far off the screen, stay inside the segment.
std::uint16_t cellOffset(int row, int col) {
  return static_cast<std::uint16_t>((row - 1) * kRowBytes + (col - 1) * 2);
}

// Block copies of `count` bytes between video memory at segment:offset and a buffer; a
// block that would run past the end of memory wraps as the memory does.
void readVideo(std::uint16_t segment, std::uint16_t offset, char* out, std::size_t count) {
  auto& memory = platform::pc().memory;
  const auto at = platform::Memory::linear(segment, offset);
  if (at + count > platform::Memory::kSize) return memory.read(segment, offset, out, count);
  std::memcpy(out, memory.data() + at, count);
}

void writeVideo(std::uint16_t segment, std::uint16_t offset, const char* in, std::size_t count) {
  auto& memory = platform::pc().memory;
  const auto at = platform::Memory::linear(segment, offset);
  if (at + count > platform::Memory::kSize) return memory.write(segment, offset, in, count);
  std::memcpy(memory.data() + at, in, count);
}
}  // namespace

std::uint16_t videoSegment() {
  platform::Registers r;
  r.setAh(0x0F);
  platform::pc().interrupt(0x10, r);
  return r.al() == 7 ? 0xB000 : 0xB800;
}

void copyRectangleOut(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                      std::string& buffer) {
  const int w = col2 - col1 + 1, h = row2 - row1 + 1;
  if (w < 1 || h < 1) return;
  const auto rowBytes = static_cast<std::size_t>(2 * w);
  const auto needed = 2 + rowBytes * static_cast<std::size_t>(h);
  if (buffer.size() < needed) buffer.resize(needed + 2, ' ');  // too short: lengthened
  const std::uint16_t segment = videoSegment();
  buffer[0] = static_cast<char>(col2 - col1);
  buffer[1] = static_cast<char>(row2 - row1);
  std::size_t at = 2;
  for (int r = row1; r <= row2; ++r, at += rowBytes) {
    readVideo(segment, cellOffset(r, col1), buffer.data() + at, rowBytes);
  }
}

void copyRectangleIn(std::int16_t row, std::int16_t col, const std::string& buffer) {
  if (buffer.size() < 2) return;
  const std::uint16_t segment = videoSegment();
  const int w = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int h = static_cast<std::uint8_t>(buffer[1]) + 1;
  const auto rowBytes = static_cast<std::size_t>(2 * w);
  // Rows the buffer does not hold in full are not written.
  for (int i = 0; i < h && 2 + (static_cast<std::size_t>(i) + 1) * rowBytes <= buffer.size(); ++i) {
    writeVideo(segment, cellOffset(row + i, col),
               buffer.data() + 2 + static_cast<std::size_t>(i) * rowBytes, rowBytes);
  }
}

void saveRectangle(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                   std::string& buffer) {
  if (!(row1 >= 1 && row2 <= 25 && col1 >= 1 && col2 <= 80 && row1 <= row2 && col1 <= col2)) {
    return;
  }
  const int w = col2 - col1 + 1, h = row2 - row1 + 1;
  buffer.assign(static_cast<std::size_t>(2 * w * h + 4), ' ');
  copyRectangleOut(row1, col1, row2, col2, buffer);
}

void restoreRectangle(std::int16_t row, std::int16_t col, const std::string& buffer) {
  if (row < 1 || row > 25 || col < 1 || col > 80 || buffer.size() < 2) return;
  const int w = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int h = static_cast<std::uint8_t>(buffer[1]) + 1;
  if (buffer.size() < static_cast<std::size_t>(2 + 2 * w * h)) return;
  const int rows = platform::pc().video.rows;
  if (col + w - 1 <= 80 && row + h - 1 <= rows) return copyRectangleIn(row, col, buffer);
  // Cells that would fall right of column 80 or below the last line are left out.
  const std::uint16_t segment = videoSegment();
  const int shownColumns = std::min(w, 81 - col);
  for (int i = 0; i < h && row + i <= rows; ++i) {
    writeVideo(segment, cellOffset(row + i, col),
               buffer.data() + 2 + static_cast<std::size_t>(i * w * 2),
               static_cast<std::size_t>(2 * shownColumns));
  }
}

void paintAttributes(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t attribute) {
  const std::uint16_t segment = videoSegment();
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      platform::pc().memory.setByte(segment, static_cast<std::uint16_t>(cellOffset(r, c) + 1),
                                    static_cast<std::uint8_t>(attribute & 0xFF));
    }
  }
}

}  // namespace torvane::toolkit
