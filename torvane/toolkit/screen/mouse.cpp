/*
 * Every driver request here passes through the four-register mouseCall, which consults the
 * machine's MousePresence and settles it on the first call. The pointer operations only load a
 * function number into AX and start the other registers at 0, so a refused call leaves harmless
 * values behind. Once a driver has been found absent, later calls return before the interrupt is
 * issued.
 */
#include "torvane/toolkit/screen/mouse.hpp"

#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/screen/mouse_internal.hpp"

namespace torvane::toolkit {

namespace {
MousePresence& presenceOf(platform::Machine& m) { return m.modules.get<MousePresence>(); }
}  // namespace

MousePresence& mousePresence() { return presenceOf(platform::pc()); }

bool mouseCall(platform::Machine& m, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx,
               std::int16_t& dx) {
  auto& p = presenceOf(m);
  if (p.tested == 0) {
    const platform::FarPtr handler = m.vector(0x33);
    if (handler.isNull() ||
        m.memory.byte(handler.segment, handler.offset) == platform::Machine::kIret) {
      p.present = 0;
      p.tested = -1;
    }
  }
  if (p.tested == -1 && p.present == 0) return false;
  platform::Registers r;
  r.ax = static_cast<std::uint16_t>(ax);
  r.bx = static_cast<std::uint16_t>(bx);
  r.cx = static_cast<std::uint16_t>(cx);
  r.dx = static_cast<std::uint16_t>(dx);
  m.interrupt(0x33, r);
  ax = static_cast<std::int16_t>(r.ax);
  bx = static_cast<std::int16_t>(r.bx);
  cx = static_cast<std::int16_t>(r.cx);
  dx = static_cast<std::int16_t>(r.dx);
  // AX of the first answer decides, whatever function was asked: a first mouseShow sends AX = 1,
  // so a handler that leaves AX alone counts as present.
  if (p.tested == 0) {
    p.present = ax != 0 ? -1 : 0;
    p.tested = -1;
  }
  return true;
}

bool mouseCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  return mouseCall(platform::pc(), ax, bx, cx, dx);
}

void mouseShow() {
  std::int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  mouseCall(ax, bx, cx, dx);
}

void mouseHide() {
  std::int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  mouseCall(ax, bx, cx, dx);
}

void mouseStatus(std::int16_t& column, std::int16_t& row, std::int16_t& buttons) {
  std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  mouseCall(ax, bx, cx, dx);
  buttons = bx;
  // Division drops the remainder, so pixels 8 to 15 all give cell 2.
  column = static_cast<std::int16_t>(cx / 8 + 1);
  row = static_cast<std::int16_t>(dx / 8 + 1);
}

}  // namespace torvane::toolkit
