/*
 * Walks the DOS find-first and find-next calls and copies matching entries into the table as text.
 * scanDirectory puts the pattern into emulated memory, starts the search and hands each found
 * record to takeEntry, which filters by attribute and fills one row. The find calls keep their
 * search state in the record that foundRecord locates, so nothing may move or overwrite it between
 * two calls.
 */
#include "torvane/toolkit/files/directory_scan.hpp"

#include <cmath>
#include <cstdio>

#include "torvane/console/console.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::toolkit {

namespace {

using platform::FarPtr;
using platform::Machine;
using platform::Registers;

// The pattern buffer the find functions read: 64 bytes, the pattern and a NUL.
constexpr FarPtr kPatternBuffer{0x8000, 0x0100};
constexpr std::size_t kPatternRoom = 64;

// Offsets in the found-entry record.
constexpr std::uint16_t kAttribute = 21, kSize = 26, kName = 30, kNameRoom = 13;

// Attribute 21h passes and shows archive and read-only; 31h fails, so all four flags read " 0"
// although bits are set.
bool flagsShown(std::uint8_t a) {
  return (a >= 0x01 && a <= 0x07) || (a >= 0x10 && a <= 0x17) || (a >= 0x20 && a <= 0x27);
}

std::string flag(bool set) { return set ? " 1" : " 0"; }

// Function 2Fh returns the address of the current disk transfer area in ES:BX, where the find
// calls leave their result.
FarPtr foundRecord(Machine& m) {
  Registers r;
  r.ax = 0x2F00;
  m.interrupt(0x21, r);
  return {r.es, r.bx};
}

// Stores the entry of the record in row `row` when its attributes share a bit with
// `mask`; true when it was taken.
bool takeEntry(Machine& m, FarPtr rec, std::int16_t mask, StringTable& table, int row) {
  const auto at = [&](std::uint16_t offset) {
    return m.memory.byte(rec.segment, static_cast<std::uint16_t>(rec.offset + offset));
  };
  const std::uint8_t attributes = at(kAttribute);
  // An entry whose attribute byte is 0 shares no bit with any mask, so it is not taken.
  if ((attributes & mask) == 0) return false;
  std::string name;
  for (std::uint16_t i = 0; i < kNameRoom && at(static_cast<std::uint16_t>(kName + i)) != 0; ++i) {
    name.push_back(static_cast<char>(at(static_cast<std::uint16_t>(kName + i))));
  }
  // Built from the most significant byte down: 00h 04h 00h 00h gives 1024. A float holds sizes
  // exactly only up to 16777216.
  const float size = static_cast<float>(
      ((static_cast<std::uint32_t>(at(kSize + 3)) * 256 + at(kSize + 2)) * 256 + at(kSize + 1)) *
          256 +
      at(kSize));
  const bool shown = flagsShown(attributes);
  table.at(row, 1) = name;
  table.at(row, 2) = singleNumberText(size);
  table.at(row, 3) = flag(shown && (attributes & 0x20));
  table.at(row, 4) = flag(shown && (attributes & 0x01));
  table.at(row, 5) = flag(shown && (attributes & 0x02));
  table.at(row, 6) = flag(shown && (attributes & 0x04));
  return true;
}

}  // namespace

std::string singleNumberText(float value) {
  char digits[32];
  // The sign is written separately, hence the absolute value here.
  std::snprintf(digits, sizeof digits, "%.7G", std::fabs(static_cast<double>(value)));
  return std::string(value < 0 ? "-" : " ") + digits;
}

void scanDirectory(const std::string& pattern, std::int16_t mask, StringTable& table,
                   std::int16_t& count) {
  Machine& m = platform::pc();
  std::string buffer = pattern.substr(0, kPatternRoom - 1);
  buffer.push_back('\0');
  m.memory.write(kPatternBuffer.segment, kPatternBuffer.offset, buffer.data(), buffer.size());
  for (int row = 1; row <= kScanRows; ++row) {
    for (int column = 1; column <= 6; ++column) table.at(row, column).clear();
  }
  // Until the end count is the next free row, not the number of rows filled.
  count = 1;

  Registers r;
  r.ax = 0x4E00;
  r.cx = 0x00FF;  // every kind of entry
  r.ds = kPatternBuffer.segment;
  r.dx = kPatternBuffer.offset;
  m.interrupt(0x21, r);
  // Every failure of the first find ends the program, whatever its error code.
  if (r.carry()) {
    // The number is the find's DOS error code, printed as numbers are, a blank each side.
    const std::string line = "Mit Fehlercode AH= " + std::to_string(r.ax) + "  beendet.";
    console::printText(line, true);
    console::endProgram(1, platform::cp437ToUtf8(line));
  }
  bool atEnd = false;
  if (takeEntry(m, foundRecord(m), mask, table, count)) ++count;
  while (!atEnd && count <= kScanRows) {
    Registers next;
    next.ax = 0x4F00;
    m.interrupt(0x21, next);
    atEnd = next.carry();
    const FarPtr rec = foundRecord(m);
    if (!atEnd && takeEntry(m, rec, mask, table, count)) ++count;
  }
  // A full table leaves the loop with count 251, which becomes 250 here.
  count = static_cast<std::int16_t>(count - 1);
}

}  // namespace torvane::toolkit
