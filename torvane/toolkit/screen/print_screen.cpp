/*
 * Swaps the four bytes of one interrupt vector and keeps the previous ones in the machine's
 * PrintScreenState. The redirected flag ties the two operations together: disabling sets it, and
 * restoring acts only while it is set, then clears it.
 */
#include "torvane/toolkit/screen/print_screen.hpp"

#include "torvane/platform/devices/machine.hpp"

namespace torvane::toolkit {

namespace {
// A vector's offset in segment 0 is its number times 4.
constexpr std::uint16_t kPrintScreenVector = 0x05 * 4;  // offsets 0014h..0017h
constexpr std::uint16_t kIdleVector = 0x28 * 4;         // offsets 00A0h..00A3h

// A vector is replaced by one four-byte write, so no interrupt sees it half-written.
void writeVector(platform::Memory& memory, const char (&bytes)[4]) {
  memory.write(0, kPrintScreenVector, bytes, 4);
}

PrintScreenState& stateOf(platform::Machine& m) { return m.modules.get<PrintScreenState>(); }
}  // namespace

PrintScreenState& printScreenState() { return stateOf(platform::pc()); }

void disablePrintScreen() {
  auto& m = platform::pc();
  auto& memory = m.memory;
  auto& state = stateOf(m);
  char saved[4];
  // Vector 5 must be read before writeVector overwrites it, or its old handler would be lost.
  memory.read(0, kPrintScreenVector, saved, 4);
  for (int i = 0; i < 4; ++i) state.savedVector[i] = static_cast<std::uint8_t>(saved[i]);
  char idle[4];
  memory.read(0, kIdleVector, idle, 4);
  writeVector(memory, idle);
  state.redirected = true;
}

void restorePrintScreen() {
  auto& m = platform::pc();
  auto& state = stateOf(m);
  // Without this test, a restore before any disable would write the initial zero bytes as the
  // vector.
  if (!state.redirected) return;
  char saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = static_cast<char>(state.savedVector[i]);
  writeVector(m.memory, saved);
  state.redirected = false;
}

}  // namespace torvane::toolkit
