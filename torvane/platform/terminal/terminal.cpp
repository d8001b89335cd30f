#include "torvane/platform/dos/standard_services.hpp"
#include "torvane/platform/terminal/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" {  // the header has no C++ guard of its own
#include <unibilium.h>
}

#include "torvane/platform/ansi/terminal_types.hpp"
#include "torvane/platform/terminal/terminal_guard.hpp"
#include "torvane/platform/terminal/terminfo.hpp"

namespace torvane::platform {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::uint16_t kEscapeWord = 0x011B;  // scan code 1, character 27

bool isPlainName(std::string_view term) {
  if (term.empty() || term.size() > 128 || term[0] == '.') return false;
  return std::all_of(term.begin(), term.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '+';
  });
}

bool isLinuxConsole(std::string_view term) { return term.substr(0, 5) == "linux"; }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The modes of a session, each with its undo; given back in reverse order.
void pushModes(bool linuxConsole) {
  using terminal_guard::push;
  if (linuxConsole) {
    push("", "\x1b[0m\x1b[H\x1b[2J");  // no alternate screen there: clear what we drew
  } else {
    push("\x1b[?1049h", "\x1b[?1049l");
  }
  // Frames reset any scroll region they set; one cut short by a signal is reset here,
  // still on the alternate screen (the reset homes the cursor).
  push("", "\x1b[r");
  push("\x1b[?7l", "\x1b[?7h");
  // Any-motion reports (1003) are switched on and off while the pointer comes and goes.
  push("\x1b[?1000h\x1b[?1002h\x1b[?1006h", "\x1b[?1003l\x1b[?1006l\x1b[?1002l\x1b[?1000l");
  push("\x1b[?1004h", "\x1b[?1004l");
  push("\x1b[?2004h", "\x1b[?2004l");
  push("", linuxConsole ? "\x1b[?0c\x1b[?25h" : "\x1b[0 q\x1b[?25h");
  push("", "\x1b[0m");
}

// Whether the terminfo string `name` of `term` is exactly the form the renderer sends.
bool sendsAs(const unibi_term* term, unibi_string name, const char* form) {
  const char* s = unibi_get_str(term, name);
  return s != nullptr && std::strcmp(s, form) == 0;
}

// Whether a driver answers interrupt 33h: a vector that is neither null nor a bare IRET,
// and a mouse behind it.
bool driverPresent(const Machine& m) {
  const FarPtr handler = m.vector(0x33);
  return !handler.isNull() && m.memory.byte(handler.segment, handler.offset) != Machine::kIret &&
         m.mouse.attached();
}

}  // namespace

TerminalFeatures terminalFeatures(const std::string& term) {
  TerminalFeatures f;
  f.linuxConsole = isLinuxConsole(term);
  unibi_term* entry = unibi_from_term(term.c_str());
  if (entry == nullptr) {
    f.backgroundColourErase = f.eraseCharacters = f.scrollRegion = f.scrollUpDown = false;
    return f;
  }
  // tmux fills erased cells with the background colour and knows erase characters,
  // though its terminfo entries say neither.
  const bool tmux = term.rfind("tmux", 0) == 0;
  f.backgroundColourErase = unibi_get_bool(entry, unibi_back_color_erase) || tmux;
  f.eraseCharacters = sendsAs(entry, unibi_erase_chars, "\x1b[%p1%dX") || tmux;
  f.scrollRegion = sendsAs(entry, unibi_change_scroll_region, "\x1b[%i%p1%d;%p2%dr") &&
                   sendsAs(entry, unibi_parm_delete_line, "\x1b[%p1%dM") &&
                   sendsAs(entry, unibi_parm_insert_line, "\x1b[%p1%dL");
  f.scrollUpDown = sendsAs(entry, unibi_parm_index, "\x1b[%p1%dS") &&
                   sendsAs(entry, unibi_parm_rindex, "\x1b[%p1%dT");
  unibi_destroy(entry);
  return f;
}

KeyStrings keyStringsOf(const std::string& term) {
  if (const TerminalType* known = knownTerminalType(term)) return known->keys;
  return terminfoKeyStrings(term);
}

TerminalFeatures featuresOf(const std::string& term) {
  if (const TerminalType* known = knownTerminalType(term)) return known->features;
  return terminalFeatures(term);
}

bool usableTerminalType(const char* term, std::string& whyNot) {
  if (term == nullptr || *term == '\0') {
    whyNot = "TERM is not set";
    return false;
  }
  const std::string name(term);
  if (name == "dumb" || name == "unknown") {
    whyNot = "the terminal type '" + name + "' cannot show a full screen";
    return false;
  }
  if (!isPlainName(name)) {
    whyNot = "TERM is not a terminal type name";
    return false;
  }
  if (!terminfoKnows(name)) {
    whyNot = "unknown terminal type '" + name + "' (no terminfo entry)";
    return false;
  }
  return true;
}

TerminalHost::TerminalHost(int inFd, int outFd, const std::string& term, bool linuxConsole,
                           const TerminalOptions& options)
    : in_(inFd),
      out_(outFd),
      held_(options.mouseRelease_ms, options.modifierHold_ms),
      pointerWanted_(options.pointer),
      decoder_(keyStringsOf(term)),
      renderer_([&] {
        TerminalFeatures f = featuresOf(term);
        f.linuxConsole = linuxConsole;
        return f;
      }()) {
  readSize();
}

void TerminalHost::readSize() {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols_ = ws.ws_col;
    rows_ = ws.ws_row;
  }
}

std::optional<TextPointer> TerminalHost::pointer(const Machine& m) const {
  if (!pointerWanted_ || !held_.mouseSeen() || !driverPresent(m) || !m.mouse.pointerShown()) {
    return std::nullopt;
  }
  TextPointer p;
  p.col0 = std::clamp(m.mouse.x() / 8, 0, Video::kLastColumn0);
  p.row0 = std::clamp(m.mouse.y() / 8, 0, m.video.rows - 1);
  // A terminal has one cursor, the program's: the hardware pointer is drawn as the
  // software pointer of a reset driver.
  if (m.mouse.textCursorType() == 0) {
    p.screenMask = m.mouse.textCursorStart();
    p.cursorMask = m.mouse.textCursorEnd();
  }
  return p;
}

void TerminalHost::flush(Machine& m) {
  if (!terminal_guard::entered()) return;
  frame_.clear();
  // Motion without a button held is reported only while a pointer follows it: a still
  // mouse costs nothing either way, a moving one wakes the program for every cell.
  const bool motion = pointerWanted_ && driverPresent(m) && m.mouse.pointerShown();
  if (motion != motionReports_) {
    // Switching 1003 off leaves no tracking at all in xterm and tmux: 1002 comes back.
    frame_ += motion ? "\x1b[?1003h" : "\x1b[?1003l\x1b[?1002h";
    motionReports_ = motion;
  }
  const auto cells = static_cast<std::size_t>(m.video.rows * Video::kRowBytes);
  renderer_.frame(m.video, std::span<const std::uint8_t>(m.videoCells(), cells), pointer(m), cols_,
                  rows_, frame_);
  if (frame_.empty()) return;
  terminal_guard::HoldSuspend hold;
  if (!writeAll(out_, frame_)) throw StopSignal{SIGHUP};
  bytesWritten_ += frame_.size();
}

void TerminalHost::handleSignals(Machine& m) {
  const auto e = terminal_guard::take();
  if (e.stop != 0) throw StopSignal{e.stop};
  if (e.resumed && !givenBack_) {
    terminal_guard::enter();  // the modes as pushed: no motion reports
    motionReports_ = false;
    renderer_.invalidate();
  }
  if (e.resized || e.resumed) {
    readSize();
    renderer_.invalidate();
    flush(m);
  }
}

void TerminalHost::checkStop(Machine& m) {
  if (terminal_guard::pending()) handleSignals(m);
}

void TerminalHost::stopHandled(Machine&) { terminal_guard::stopHandled(); }

bool TerminalHost::readInput(std::int64_t now_ms) {
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) return false;  // end of file or I/O error: the terminal is gone
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    decoderTick_ms_ = now_ms;
    return true;
  }
}

bool TerminalHost::deliverDecoded(Machine& m, std::int64_t now_ms) {
  bool any = false;
  // While the terminal is too small to show the screen, the user cannot see what a key or
  // a click would do: such input is dropped, and a button held goes up. Escape alone goes
  // through, as the notice says: it is the way back out of a screen that does not fit,
  // such as one a program switched to 43 lines on a terminal of 25.
  const bool hidden = cols_ < Video::kColumns || rows_ < m.video.rows;
  while (auto e = decoder_.next()) {
    const auto* key = std::get_if<KeyEvent>(&*e);
    const bool escape = key != nullptr && key->word == kEscapeWord;
    if (hidden && !escape && !std::holds_alternative<FocusEvent>(*e)) {
      if (std::holds_alternative<MouseEvent>(*e)) m.mouse.releaseAll();
      continue;
    }
    held_.note(*e, m, now_ms);
    platform::deliver(m, *e);
    any = true;
  }
  return any;
}

void TerminalHost::idle(Machine& m, std::optional<std::int64_t> deadline_ms) {
  // The frame goes out first, so that the echo of a key waits for nothing else; after a
  // suspension the terminal is not entered again until the signals are taken, and until
  // then flush() draws nothing. A signal the session acts on sets a flag before it writes
  // to the wake-up pipe: a look at the flag costs no system call, and a signal that comes
  // later is found by the poll below.
  flush(m);
  if (terminal_guard::pending()) handleSignals(m);
  for (bool first = true;; first = false) {
    std::int64_t now = realMonotonic_ms();
    if (decoder_.pendingTimeout()) {
      decoder_.elapse(std::chrono::milliseconds(now - decoderTick_ms_));
      decoderTick_ms_ = now;
    }
    const bool delivered = deliverDecoded(m, now);
    const bool expired = held_.expire(m, now);
    if (delivered || expired) return;
    // A deadline already past still gets one look at the terminal.
    if (!first && deadline_ms && now >= *deadline_ms) return;

    std::optional<std::int64_t> wake;
    auto earliest = [&](std::int64_t t) { wake = wake ? std::min(*wake, t) : t; };
    if (const auto wait = decoder_.pendingTimeout()) earliest(decoderTick_ms_ + wait->count());
    if (deadline_ms) earliest(*deadline_ms);
    if (const auto expiry = held_.nextExpiry(m)) earliest(*expiry);
    // No timer: wait for input alone, without any periodic wake-up.
    const int timeout =
        wake ? static_cast<int>(std::clamp<std::int64_t>(*wake - now, 0, 24 * 3600 * 1000)) : -1;

    pollfd fds[2] = {{in_, POLLIN, 0}, {terminal_guard::wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll on the terminal failed");
    if (ready < 0 || (fds[1].revents & POLLIN) != 0) handleSignals(m);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
      if ((fds[0].revents & POLLNVAL) != 0 || !readInput(realMonotonic_ms())) {
        throw StopSignal{SIGHUP};
      }
    }
  }
}

std::unique_ptr<TerminalSession> TerminalSession::open(const TerminalOptions& options,
                                                       std::string& whyNot) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    whyNot = "standard input and output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (!usableTerminalType(term, whyNot)) return nullptr;
  if (!terminal_guard::begin(STDIN_FILENO, STDOUT_FILENO, whyNot)) return nullptr;
  const bool linuxConsole = isLinuxConsole(term);
  std::unique_ptr<TerminalSession> session(new TerminalSession);
  try {
    session->host_ =
        std::make_unique<TerminalHost>(STDIN_FILENO, STDOUT_FILENO, term, linuxConsole, options);
    session->machine_ = std::make_unique<Machine>(*session->host_, options.machine);
    installStandardServices(*session->machine_);
    session->current_ = std::make_unique<CurrentMachine>(*session->machine_);
  } catch (const std::exception& e) {
    terminal_guard::end();
    whyNot = e.what();
    return nullptr;
  }
  pushModes(linuxConsole);
  terminal_guard::enter();
  return session;
}

TerminalSession::~TerminalSession() {
  current_.reset();
  terminal_guard::end();
}

void TerminalSession::restore() {
  host_->giveBack();
  terminal_guard::restore();
}

}  // namespace torvane::platform
