/*
 * Printing stores character and attribute bytes straight into the visible video cells, while
 * scrolling, font changes, key reads and idle waits go through interrupts 10h, 16h and 28h.
 * Colours and the pending wrap live in a state record fetched from the machine, the cursor in the
 * machine's video data. The pending wrap belongs to the cursor's place, so code here that puts the
 * cursor somewhere new must clear it. Waiting loops test for a key first and idle only when none
 * is there.
 */
#include "torvane/console/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "torvane/console/errors.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::console {

namespace {
using platform::Machine;
using platform::Registers;
using platform::Video;

struct ConsoleState {
  int foreground = 7;
  int background = 0;
  bool pendingWrap = false;  // the last write filled column 80; the next character wraps
};

ConsoleState& state(Machine& m) { return m.modules.get<ConsoleState>(); }

// Packs the colours into one attribute byte: background in bits 4 to 6, foreground in bits 0 to 3,
// blink in bit 7. Foreground 31 on background 9 gives 10h + 0Fh + 80h = 9Fh, so background 9 shows
// as 1.
std::uint8_t attribute(Machine& m) {
  const auto& s = state(m);
  return static_cast<std::uint8_t>(((s.background & 7) << 4) | (s.foreground & 15) |
                                   (s.foreground >= 16 ? 0x80 : 0));
}

std::size_t cellOffset(int row0, int col0) {
  return static_cast<std::size_t>(row0 * Video::kRowBytes + col0 * 2);
}

void scrollUp(Machine& m) {
  Registers r;
  // AH = 06h scrolls up and AL = 1 says by one row; CX and DX are the window's corners, here the
  // whole screen. BH colours the row that comes free, so it takes the current colours.
  r.ax = 0x0601;
  r.setBh(attribute(m));
  r.cx = 0;
  r.setDh(static_cast<std::uint8_t>(m.video.rows - 1));
  r.setDl(Video::kLastColumn0);
  m.interrupt(0x10, r);
}

// Moves to column 1 of the next row, scrolling when the cursor is on the last row.
void newLine(Machine& m) {
  auto& v = m.video;
  v.cursorCol0 = 0;
  // With 25 rows and cursorRow0 at 24, 24 + 1 >= 25 scrolls and the row number stays 24.
  if (v.cursorRow0 + 1 >= v.rows) {
    scrollUp(m);
  } else {
    ++v.cursorRow0;
  }
  state(m).pendingWrap = false;
}

void putChar(Machine& m, std::uint8_t c) {
  auto& v = m.video;
  // The wrap owed from column 80 is made only now that another character follows. An 80-character
  // text with a line end therefore moves down one row, not two, since newLine clears the flag. No
  // byte is treated as a control code; CR and LF land in cells too.
  if (state(m).pendingWrap) newLine(m);
  auto cell = m.visibleCells().subspan(cellOffset(v.cursorRow0, v.cursorCol0), 2);
  cell[0] = c;
  cell[1] = attribute(m);
  if (v.cursorCol0 == Video::kLastColumn0) {
    state(m).pendingWrap = true;
  } else {
    ++v.cursorCol0;
  }
}

// Argument errors cannot be mended by running the statement again, so Retry resumes too.
void badArgument() { (void)raiseError(RunError::BadArgument); }

bool onScreen(const Machine& m, int row, int column) {
  return row >= 1 && row <= m.video.rows && column >= 1 && column <= Video::kColumns;
}

// Function 01h only looks at the buffer: the zero flag comes back set when it is empty, and a
// waiting key stays there.
bool keyWaiting(Machine& m) {
  Registers r;
  r.setAh(0x01);
  m.interrupt(0x16, r);
  return !r.zero();
}

void idleWait(Machine& m, std::optional<double> seconds) {
  std::optional<std::int64_t> deadline;
  if (seconds) {
    const double s = std::max(0.0, *seconds);
    // Rounded up so that a short wait does not shrink to none: 0.0004 s becomes 1 ms. Negative
    // times count as 0.
    deadline = m.now().monotonic_ms + static_cast<std::int64_t>(std::ceil(s * 1000.0));
  }
  // The deadline must be armed before the interrupt, which gets no time in its registers.
  m.armIdle(deadline);
  Registers r;
  m.interrupt(0x28, r);
}
}  // namespace

void clearScreen() {
  Machine& m = platform::pc();
  const auto cells = m.visibleCells();
  const auto a = attribute(m);
  for (int i = 0; i < m.video.rows * Video::kColumns; ++i) {
    cells[2 * i] = 0x20;
    cells[2 * i + 1] = a;
  }
  m.video.cursorRow0 = 0;
  m.video.cursorCol0 = 0;
  state(m).pendingWrap = false;
}

// Both values are checked before either is stored, so a bad call changes nothing. They are stored
// unmasked, and currentBackground can return 8 to 15.
void setColor(int foreground, int background) {
  Machine& m = platform::pc();
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    return badArgument();
  }
  state(m).foreground = foreground;
  state(m).background = background;
}

void setScreenSize(int columns, int lines) {
  Machine& m = platform::pc();
  if (columns != Video::kColumns || (lines != Video::kRows && lines != Video::kTallRows)) {
    return badArgument();
  }
  if (m.video.rows == lines) return;
  Registers r;
  // 1112h loads the 8-line font, which makes room for more rows; 1114h loads the 16-line font.
  r.ax = lines == Video::kTallRows ? 0x1112 : 0x1114;
  m.interrupt(0x10, r);
  state(m).pendingWrap = false;
}

int screenLines() { return platform::pc().video.rows; }

void locate(int row, int column, std::optional<int> visible, std::optional<int> start,
            std::optional<int> stop) {
  Machine& m = platform::pc();
  // Every argument is checked before the cursor is touched, and the row limit follows the current
  // screen size: row 30 is accepted only with 43 lines.
  if (!onScreen(m, row, column) || (visible && *visible != 0 && *visible != 1) ||
      (start && (*start < 0 || *start > 31)) || (stop && (*stop < 0 || *stop > 31))) {
    return badArgument();
  }
  auto& v = m.video;
  v.cursorRow0 = row - 1;
  v.cursorCol0 = column - 1;
  state(m).pendingWrap = false;
  if (visible) v.cursorVisible = *visible == 1;
  if (start) {
    v.cursorStart = static_cast<std::uint8_t>(*start);
    // A start without a stop gives a shape one scan line high: start 7 sets 7 to 7.
    v.cursorEnd = static_cast<std::uint8_t>(stop ? *stop : *start);
  }
}

void setCursorVisible(bool visible) { platform::pc().video.cursorVisible = visible; }

void printText(const std::string& text, bool lineEnd) {
  Machine& m = platform::pc();
  for (char c : text) putChar(m, static_cast<std::uint8_t>(c));
  if (lineEnd) newLine(m);
}

bool keyWaiting() { return keyWaiting(platform::pc()); }

std::string readKey() {
  Machine& m = platform::pc();
  // This test keeps the function from blocking, because function 00h below waits for a key when
  // the buffer is empty.
  if (!keyWaiting(m)) return {};
  Registers r;
  r.setAh(0x00);
  m.interrupt(0x16, r);
  if (r.al() == 0 || (r.al() == 0xE0 && r.ah() != 0)) {  // 224 with scan 0 is the character
    return std::string{'\0', static_cast<char>(r.ah())};
  }
  return std::string(1, static_cast<char>(r.al()));
}

std::optional<std::string> takePaste() { return platform::pc().keyboard.takePaste(); }

void waitForKey() {
  while (readKey().empty()) idleWait();
}

int screenChar(int row, int column) {
  Machine& m = platform::pc();
  if (!onScreen(m, row, column)) {
    badArgument();
    return 0;
  }
  return m.visibleCells()[cellOffset(row - 1, column - 1)];
}

int screenAttr(int row, int column) {
  Machine& m = platform::pc();
  if (!onScreen(m, row, column)) {
    badArgument();
    return 0;
  }
  return m.visibleCells()[cellOffset(row - 1, column - 1) + 1];
}

int cursorRow() { return platform::pc().video.cursorRow0 + 1; }
int cursorColumn() { return platform::pc().video.cursorCol0 + 1; }
int currentForeground() { return state(platform::pc()).foreground; }
int currentBackground() { return state(platform::pc()).background; }

void idleWait(std::optional<double> seconds) { idleWait(platform::pc(), seconds); }

void sleepSeconds(double seconds) {
  Machine& m = platform::pc();
  // The deadline is fixed once, so waking early does not lengthen the sleep; each pass waits just
  // for what is left. A zero or negative time returns at the first check.
  const auto deadline =
      m.now().monotonic_ms + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  while (!keyWaiting(m)) {
    const auto now = m.now().monotonic_ms;
    if (now >= deadline) return;
    idleWait(m, static_cast<double>(deadline - now) / 1000.0);
  }
}

double timerSeconds() {
  return std::floor(platform::pc().now().secondsSinceMidnight * 100.0) / 100.0;
}

void randomize(double seed) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  // Both halves are folded together because small whole numbers have their bits in the upper half
  // only: 1.0 is 3FF0000000000000h and seeds 3FF00000h, while its lower half alone would be 0, the
  // same as for 2.0.
  platform::pc().random.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

double randomNumber() { return platform::pc().random.next(); }

}  // namespace torvane::console
