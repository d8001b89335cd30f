/*
 * Each operation loads a function number and its arguments into four register variables, passes
 * them to mouseCall and unpacks the answer. Cells become pixels through pixelOf on the way out,
 * and pixels become cells through roundedCell on the way back. Only the button word of mousePoll
 * outlives a call, kept per machine in MousePollState.
 */
#include "torvane/toolkit/screen/mouse_operations.hpp"

#include "torvane/console/console.hpp"
#include "torvane/platform/devices/machine.hpp"
#include "torvane/toolkit/screen/mouse_internal.hpp"

namespace torvane::toolkit {

namespace {
std::int16_t word16(int v) { return static_cast<std::int16_t>(v); }  // 16-bit wrap-around

// (cell - 1) * 8 in 16-bit arithmetic.
std::int16_t pixelOf(std::int16_t cell) { return word16((cell - 1) * 8); }

Flag flagOf(bool on) { return on ? console::kTrue : console::kFalse; }

void countInfo(platform::Machine& m, std::int16_t function, std::int16_t& status,
               std::int16_t& count, std::int16_t& column, std::int16_t& row) {
  std::int16_t ax = function, bx = 0, cx = 0, dx = 0;  // BX = 0: the left button
  // A refused call leaves the function number in AX, which would pass for a button word, so it is
  // cleared. CX and DX are still 0 and give cell 1.
  if (!mouseCall(m, ax, bx, cx, dx)) {
    ax = 0;
    bx = 0;
  }
  status = ax;
  count = bx;
  column = roundedCell(cx);
  row = roundedCell(dx);
}

void setLimits(platform::Machine& m, std::int16_t left, std::int16_t right, std::int16_t top,
               std::int16_t bottom) {
  // Limits are sent as the first pixel of each cell: columns 1 and 80 become 0 and 632.
  std::int16_t ax = 7, bx = 0, cx = pixelOf(left), dx = pixelOf(right);
  mouseCall(m, ax, bx, cx, dx);
  std::int16_t ay = 8, by = 0, cy = pixelOf(top), dy = pixelOf(bottom);
  mouseCall(m, ay, by, cy, dy);
}

MousePollState& pollStateOf(platform::Machine& m) { return m.modules.get<MousePollState>(); }
}  // namespace

MousePollState& mousePollState() { return pollStateOf(platform::pc()); }

std::int16_t roundedCell(std::int16_t pixel) {
  // pixel / 8 + 1 is a whole number of eighths, so the rounding is done exactly on them.
  const int eighths = pixel + 8;
  // Plain division would round negatives toward zero. Pixel -12 gives -4 eighths, so whole is -1
  // and rest 4, which keeps rest in range for the tie test.
  int whole = eighths >= 0 ? eighths / 8 : -((-eighths + 7) / 8);  // floor
  const int rest = eighths - whole * 8;                            // 0..7
  // Pixel 20 gives 28 eighths, whole 3 and rest 4, and goes up to the even 4; pixel 28 gives 36,
  // whole 4 and rest 4, and stays at 4.
  if (rest > 4 || (rest == 4 && (whole & 1) != 0)) ++whole;
  return word16(whole);
}

void mouseReset(std::int16_t& present) {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  // The flag is only ever raised, so a caller must clear it beforehand to recognise a failed
  // reset.
  if (mouseCall(ax, bx, cx, dx) && ax != 0 && bx == 2) present = console::kTrue;
}

void mousePoll(std::int16_t& row, std::int16_t& column, std::int16_t& leftDown,
               std::int16_t& rightDown) {
  auto& m = platform::pc();
  auto& state = pollStateOf(m);
  // CX carries the column and DX the row, the reverse of the parameter order.
  std::int16_t ax = 3, bx = state.buttonWord, cx = column, dx = row;
  if (mouseCall(m, ax, bx, cx, dx)) {
    state.buttonWord = bx;
    row = roundedCell(dx);
    column = roundedCell(cx);
    leftDown = flagOf((state.buttonWord & 1) != 0);
    rightDown = flagOf((state.buttonWord & 2) != 0);
  } else {
    // The remembered button word is not cleared here, so it can differ from the two flags.
    leftDown = console::kFalse;
    rightDown = console::kFalse;
  }
}

void mouseMoveTo(std::int16_t& column, std::int16_t& row) {
  // The caller's variables change units here, so passing them again converts twice: cell 10
  // becomes 72, then 568.
  column = pixelOf(column);
  row = pixelOf(row);
  std::int16_t ax = 4, bx = 0, cx = column, dx = row;
  mouseCall(ax, bx, cx, dx);
}

void mousePressInfo(std::int16_t& status, std::int16_t& count, std::int16_t& column,
                    std::int16_t& row) {
  countInfo(platform::pc(), 5, status, count, column, row);
}

void mouseReleaseInfo(std::int16_t& status, std::int16_t& count, std::int16_t& column,
                      std::int16_t& row) {
  countInfo(platform::pc(), 6, status, count, column, row);
}

void mouseSetLimits(std::int16_t left, std::int16_t right, std::int16_t top, std::int16_t bottom) {
  setLimits(platform::pc(), left, right, top, bottom);
}

void mouseLimitBox(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right) {
  setLimits(platform::pc(), left, right, top, bottom);
}

void mouseSetTextCursor(std::int16_t startLine, std::int16_t endLine) {
  std::int16_t ax = 10, bx = 1, cx = startLine, dx = endLine;  // BX = 1: hardware cursor
  mouseCall(ax, bx, cx, dx);
}

void mouseMotion(std::int16_t& horizontal, std::int16_t& vertical) {
  std::int16_t ax = 11, bx = 0, cx = 0, dx = 0;
  mouseCall(ax, bx, cx, dx);  // without a driver CX and DX stay 0
  horizontal = cx;
  vertical = dx;
}

void mouseSetRatio(std::int16_t horizontal, std::int16_t vertical) {
  // The ratio is mickeys per distance, so larger numbers make the pointer slower.
  std::int16_t ax = 15, bx = 0, cx = horizontal, dx = vertical;
  mouseCall(ax, bx, cx, dx);
}

void mouseSetDoubleSpeed(std::int16_t threshold) {
  std::int16_t ax = 19, bx = 0, cx = 0, dx = threshold;
  mouseCall(ax, bx, cx, dx);
}

}  // namespace torvane::toolkit
