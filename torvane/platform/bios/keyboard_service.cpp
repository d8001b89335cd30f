#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/bios/bios_services_internal.hpp"

namespace torvane::platform {

namespace {
// Read key: waits (idly) until a key is there, then removes it.
void readKey(Machine& m, Registers& r) {
  m.host().poll(m);
  while (!m.keyboard.waiting()) {
    m.armIdle(std::nullopt);
    Registers idle;
    m.interrupt(0x28, idle);
  }
  r.ax = *m.keyboard.pop();
}

// Key waiting: ZF clear and AX = the key when one is there, ZF set otherwise.
void peekKey(Machine& m, Registers& r) {
  m.host().poll(m);
  if (auto w = m.keyboard.peek()) {
    r.ax = *w;
    r.setZero(false);
  } else {
    r.setZero(true);
  }
}

void shiftFlags(Machine& m, Registers& r) { r.setAl(m.keyboard.shiftFlags()); }

void extendedShiftFlags(Machine& m, Registers& r) {
  const std::uint8_t f = m.keyboard.shiftFlags();
  r.setAl(f);
  // AH: left Ctrl (bit 0) and left Alt (bit 1) as far as a terminal can tell them.
  r.setAh(static_cast<std::uint8_t>(((f & Keyboard::kCtrl) ? 0x01 : 0) |
                                    ((f & Keyboard::kAlt) ? 0x02 : 0)));
}
}  // namespace

// Keyboard service, interrupt 16h: function number in AH.
void keyboardService(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x00: return readKey(m, r);             // read key
    case 0x01: return peekKey(m, r);             // key waiting?
    case 0x02: return shiftFlags(m, r);          // shift flags
    case 0x10: return readKey(m, r);             // extended read key
    case 0x11: return peekKey(m, r);             // extended key waiting?
    case 0x12: return extendedShiftFlags(m, r);  // extended shift flags
    default: return;                             // unknown: no change
  }
}

}  // namespace torvane::platform
