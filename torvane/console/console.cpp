#include "torvane/console/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "torvane/console/errors.hpp"
#include "torvane/platform/machine/machine.hpp"

namespace torvane::console {

namespace {
using platform::Machine;
using platform::Registers;

struct ConsoleState {
  int foreground = 7;
  int background = 0;
  bool pendingWrap = false;  // the last write filled column 80; the next character wraps
};

Machine& m() { return platform::pc(); }
ConsoleState& state() { return m().modules.get<ConsoleState>(); }

std::uint8_t attribute() {
  const auto& s = state();
  return static_cast<std::uint8_t>(((s.background & 7) << 4) | (s.foreground & 15) |
                                   (s.foreground >= 16 ? 0x80 : 0));
}

void scrollUp() {
  Registers r;
  r.ax = 0x0601;
  r.setBh(attribute());
  r.cx = 0;
  r.setDh(static_cast<std::uint8_t>(m().video.rows - 1));
  r.setDl(79);
  m().interrupt(0x10, r);
}

// Moves to column 1 of the next row, scrolling when the cursor is on the last row.
void newLine() {
  auto& v = m().video;
  v.cursorCol0 = 0;
  if (v.cursorRow0 + 1 >= v.rows) {
    scrollUp();
  } else {
    ++v.cursorRow0;
  }
  state().pendingWrap = false;
}

void putChar(std::uint8_t c) {
  auto& v = m().video;
  if (state().pendingWrap) newLine();
  auto* cell = m().videoCells() + v.cursorRow0 * 160 + v.cursorCol0 * 2;
  cell[0] = c;
  cell[1] = attribute();
  if (v.cursorCol0 == 79) {
    state().pendingWrap = true;
  } else {
    ++v.cursorCol0;
  }
}

// Argument errors cannot be mended by running the statement again, so Retry resumes too.
void badArgument() { (void)raiseError(5); }

bool onScreen(int row, int column) {
  return row >= 1 && row <= m().video.rows && column >= 1 && column <= 80;
}
}  // namespace

void clearScreen() {
  auto* cells = m().videoCells();
  const auto a = attribute();
  for (int i = 0; i < m().video.rows * 80; ++i) {
    cells[2 * i] = 0x20;
    cells[2 * i + 1] = a;
  }
  m().video.cursorRow0 = 0;
  m().video.cursorCol0 = 0;
  state().pendingWrap = false;
}

void setColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    return badArgument();
  }
  state().foreground = foreground;
  state().background = background;
}

void setScreenSize(int columns, int lines) {
  if (columns != 80 || (lines != 25 && lines != 43)) return badArgument();
  if (m().video.rows == lines) return;
  Registers r;
  r.ax = lines == 43 ? 0x1112 : 0x1114;
  m().interrupt(0x10, r);
  state().pendingWrap = false;
}

int screenLines() { return m().video.rows; }

void locate(int row, int column, std::optional<int> visible, std::optional<int> start,
            std::optional<int> stop) {
  if (!onScreen(row, column) || (visible && *visible != 0 && *visible != 1) ||
      (start && (*start < 0 || *start > 31)) || (stop && (*stop < 0 || *stop > 31))) {
    return badArgument();
  }
  auto& v = m().video;
  v.cursorRow0 = row - 1;
  v.cursorCol0 = column - 1;
  state().pendingWrap = false;
  if (visible) v.cursorVisible = *visible == 1;
  if (start) {
    v.cursorStart = static_cast<std::uint8_t>(*start);
    v.cursorEnd = static_cast<std::uint8_t>(stop ? *stop : *start);
  }
}

void setCursorVisible(bool visible) { m().video.cursorVisible = visible; }

void printText(const std::string& text, bool lineEnd) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
  if (lineEnd) newLine();
}

bool keyWaiting() {
  Registers r;
  r.setAh(0x01);
  m().interrupt(0x16, r);
  return !r.zero();
}

std::string readKey() {
  if (!keyWaiting()) return {};
  Registers r;
  r.setAh(0x00);
  m().interrupt(0x16, r);
  if (r.al() == 0 || (r.al() == 0xE0 && r.ah() != 0)) {  // 224 with scan 0 is the character
    return std::string{'\0', static_cast<char>(r.ah())};
  }
  return std::string(1, static_cast<char>(r.al()));
}

std::optional<std::string> takePaste() { return m().keyboard.takePaste(); }

void waitForKey() {
  while (readKey().empty()) idleWait();
}

int screenChar(int row, int column) {
  if (!onScreen(row, column)) {
    badArgument();
    return 0;
  }
  return m().videoCells()[(row - 1) * 160 + (column - 1) * 2];
}

int screenAttr(int row, int column) {
  if (!onScreen(row, column)) {
    badArgument();
    return 0;
  }
  return m().videoCells()[(row - 1) * 160 + (column - 1) * 2 + 1];
}

int cursorRow() { return m().video.cursorRow0 + 1; }
int cursorColumn() { return m().video.cursorCol0 + 1; }
int currentForeground() { return state().foreground; }
int currentBackground() { return state().background; }

void idleWait(std::optional<double> seconds) {
  std::optional<std::int64_t> deadline;
  if (seconds) {
    const double s = std::max(0.0, *seconds);
    deadline = m().now().monotonic_ms + static_cast<std::int64_t>(std::ceil(s * 1000.0));
  }
  m().armIdle(deadline);
  Registers r;
  m().interrupt(0x28, r);
}

void sleepSeconds(double seconds) {
  const auto deadline =
      m().now().monotonic_ms + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  while (!keyWaiting()) {
    const auto now = m().now().monotonic_ms;
    if (now >= deadline) return;
    idleWait(static_cast<double>(deadline - now) / 1000.0);
  }
}

double timerSeconds() {
  return std::floor(m().now().secondsSinceMidnight * 100.0) / 100.0;
}

void randomize(double seed) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  m().random.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

double randomNumber() { return m().random.next(); }

}  // namespace torvane::console
