#include "torvane/toolkit/screen/rectangles.hpp"

#include "torvane/platform/machine.hpp"

namespace torvane::toolkit {

namespace {
constexpr int kRowBytes = 160;

std::uint8_t* cellsAt(std::uint16_t segment) {
  return platform::pc().memory.data() + platform::Memory::linear(segment, 0);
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
  const auto* video = cellsAt(videoSegment());
  buffer[0] = static_cast<char>(col2 - col1);
  buffer[1] = static_cast<char>(row2 - row1);
  const auto rowBytes = static_cast<std::size_t>((col2 - col1 + 1) * 2);
  std::size_t at = 2;
  for (int r = row1; r <= row2; ++r) {
    buffer.replace(at, rowBytes,
                   reinterpret_cast<const char*>(video + (r - 1) * kRowBytes + (col1 - 1) * 2),
                   rowBytes);
    at += rowBytes;
  }
}

void copyRectangleIn(std::int16_t row, std::int16_t col, const std::string& buffer) {
  auto* video = cellsAt(videoSegment());
  const int w = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int h = static_cast<std::uint8_t>(buffer[1]) + 1;
  const auto rowBytes = static_cast<std::size_t>(w * 2);
  for (int i = 0; i < h; ++i) {
    buffer.copy(reinterpret_cast<char*>(video + (row - 1 + i) * kRowBytes + (col - 1) * 2),
                rowBytes, 2 + static_cast<std::size_t>(i) * rowBytes);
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
  // Cells that would fall right of column 80 or below the last line are left out.
  const int rows = platform::pc().video.rows;
  if (col + w - 1 <= 80 && row + h - 1 <= rows) return copyRectangleIn(row, col, buffer);
  auto* video = cellsAt(videoSegment());
  for (int i = 0; i < h && row + i <= rows; ++i) {
    for (int j = 0; j < w && col + j <= 80; ++j) {
      const std::size_t from = 2 + static_cast<std::size_t>((i * w + j) * 2);
      auto* cell = video + (row - 1 + i) * kRowBytes + (col - 1 + j) * 2;
      cell[0] = static_cast<std::uint8_t>(buffer[from]);
      cell[1] = static_cast<std::uint8_t>(buffer[from + 1]);
    }
  }
}

void paintAttributes(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2,
                     std::int16_t attribute) {
  auto* video = cellsAt(videoSegment());
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      video[(r - 1) * kRowBytes + (c - 1) * 2 + 1] = static_cast<std::uint8_t>(attribute & 0xFF);
    }
  }
}

}  // namespace torvane::toolkit
