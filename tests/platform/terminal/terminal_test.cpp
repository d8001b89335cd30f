#include "torvane/platform/ansi/terminal_types.hpp"
#include "torvane/platform/terminal/terminal.hpp"
#include "torvane/platform/terminal/terminfo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/ansi/terminal_model.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/renderer.hpp"
#include "torvane/platform/terminal/terminal_guard.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/screen/rectangles.hpp"

namespace torvane::platform {
namespace {

using namespace std::chrono_literals;
using namespace literals;

// An address sanitizer takes crashes over with a handler of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// ---- The whole back end on a pseudo-terminal ------------------------------------------

// How the child shows what reached the machine: on row 2, the held mouse buttons and the
// shift flags, after every return from the idle wait, in a full repaint (so the whole
// text arrives, not only the cells that changed).
struct ChildOptions {
  bool showInput = false;
  bool showPointer = false;  // the screen filled with '.' in white on blue, the pointer shown
  TerminalOptions terminal;
};

void showInput(Machine& m) {
  char text[32];
  std::snprintf(text, sizeof text, "buttons %u flags %02X.", m.mouse.held(),
                m.keyboard.shiftFlags());
  m.screenGeometryChanged();
  for (std::size_t i = 0; text[i] != '\0'; ++i)
    m.videoCells()[160 + 2 * i] = static_cast<std::uint8_t>(text[i]);
}

void mouseCall(Machine& m, std::uint16_t function) {
  Registers r;
  r.ax = function;
  m.interrupt(0x33, r);
}

// What the child does on a key: q ends, x changes one cell, s crashes, 4 goes to 43 lines,
// h hides the pointer, v shows on row 3 the attribute that saveRectangle finds at row 5,
// column 10, f writes past a file-size limit and shows on row 3 how the write ended.
[[noreturn]] void childMain(const char* term, const ChildOptions& options) {
  if (term != nullptr) {
    setenv("TERM", term, 1);
  } else {
    unsetenv("TERM");
  }
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  std::string whyNot;
  auto session = TerminalSession::open(options.terminal, whyNot);
  if (!session) {
    std::fprintf(stderr, "refused: %s\n", whyNot.c_str());
    _exit(3);
  }
  Machine& m = session->machine();
  if (options.showPointer) {
    for (int i = 0; i < Video::kRows * Video::kColumns; ++i) {
      m.videoCells()[2 * i] = '.';
      m.videoCells()[2 * i + 1] = 0x1F;
    }
    mouseCall(m, 1);
  }
  const std::string ready = "READY \u2592"_cp437;
  for (std::size_t i = 0; i < ready.size(); ++i)
    m.videoCells()[2 * i] = static_cast<std::uint8_t>(ready[i]);
  try {
    for (;;) {
      m.host().idle(m, std::nullopt);
      if (options.showInput) showInput(m);
      while (const auto w = m.keyboard.pop()) {
        switch (asciiOf(*w)) {
          case 'q':
            session.reset();
            _exit(0);
          case 'x':
            m.videoCells()[160 * 10 + 80] = 'Z';
            m.videoCells()[160 * 10 + 81] = 0x4E;
            break;
          case 's':
            *static_cast<volatile int*>(nullptr) = 0;
            break;
          case 'u': {  // undefined behaviour: fatal in a build with UBSan
            volatile int big = std::numeric_limits<int>::max();
            big = big + 1;
            break;
          }
          case '4':
            m.video.rows = 43;
            m.screenGeometryChanged();
            break;
          case 'h':
            mouseCall(m, 2);
            break;
          case 'f': {
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit small = before;
            small.rlim_cur = 16;
            FILE* file = std::tmpfile();
            setrlimit(RLIMIT_FSIZE, &small);
            const char bytes[32] = {};
            ssize_t n = ::write(fileno(file), bytes, sizeof bytes);
            if (n == 16) n = ::write(fileno(file), bytes, sizeof bytes);
            const bool tooBig = n < 0 && errno == EFBIG;
            setrlimit(RLIMIT_FSIZE, &before);
            std::fclose(file);
            const char* text = tooBig ? "write EFBIG" : "write other";
            for (std::size_t i = 0; text[i] != '\0'; ++i)
              m.videoCells()[2 * 160 + 2 * i] = static_cast<std::uint8_t>(text[i]);
            break;
          }
          case 'v': {
            std::string saved;
            toolkit::saveRectangle(1, 1, 25, 80, saved);
            char text[16];
            std::snprintf(text, sizeof text, "saved %02X",
                          static_cast<unsigned char>(saved[2 + 4 * 160 + 9 * 2 + 1]));
            for (std::size_t i = 0; text[i] != '\0'; ++i)
              m.videoCells()[2 * 160 + 2 * i] = static_cast<std::uint8_t>(text[i]);
            break;
          }
          default:
            break;
        }
      }
    }
  } catch (const StopSignal& stop) {
    session.reset();
    terminal_guard::dieBySignal(stop.signal);
  }
  _exit(4);
}

// The program on a new pseudo-terminal, started the way a shell starts a job: the pty's
// session leader (a tiny shell) forks it into its own process group and makes that the
// foreground group, so that job control (Ctrl+Z) works as in a real terminal. The
// leader ends as the job ended (same exit code, or killed by the same signal).
class PtyChild {
 public:
  explicit PtyChild(const char* term = "xterm-256color", ChildOptions options = {}) {
    const int cols = 80, rows = 25;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    tcgetattr(slave_, &cooked_);
    int pidPipe[2];
    if (pipe(pidPipe) != 0) std::abort();
    leader_ = fork();
    if (leader_ == 0) {
      ::close(master_);
      ::close(pidPipe[0]);
      if (login_tty(slave_) != 0) _exit(5);
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      signal(SIGTTOU, SIG_IGN);
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        childMain(term, options);
      }
      setpgid(job, job);
      [[maybe_unused]] const ssize_t n = ::write(pidPipe[1], &job, sizeof job);
      int status = 0;
      while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    ::close(pidPipe[1]);
    if (::read(pidPipe[0], &job_, sizeof job_) != sizeof job_) std::abort();
    ::close(pidPipe[0]);
  }
  ~PtyChild() {
    if (!reaped_) {
      kill(job_, SIGKILL);
      kill(leader_, SIGKILL);
      waitpid(leader_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
  }

  void send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads until `needle` is in what arrived since the last call; returns that output.
  std::string readUntil(const std::string& needle, std::chrono::milliseconds timeout = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::string got;
    while (got.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Everything that arrives until the terminal stays quiet for `quiet`.
  std::string readQuiet(std::chrono::milliseconds quiet = 300ms) {
    std::string got;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return got;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return got;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }

  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  const termios& cooked() const { return cooked_; }
  void resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  pid_t pid() const { return job_; }  // the program
  // Whether the program is stopped (job control), after waiting up to `timeout` for it.
  bool stopped(std::chrono::milliseconds timeout = 5000ms) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      char path[64];
      std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(job_));
      if (FILE* f = std::fopen(path, "r")) {
        int pid = 0;
        char state = 0;
        const int got = std::fscanf(f, "%d (%*[^)]) %c", &pid, &state);
        std::fclose(f);
        if (got == 2 && state == 'T') return true;
      }
      usleep(10'000);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  int wait() {
    int status = 0;
    waitpid(leader_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  int master_ = -1, slave_ = -1;
  pid_t leader_ = -1, job_ = -1;
  bool reaped_ = false;
  termios cooked_{};
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

// The undo of every mode the session entered.
void expectGivenBack(const std::string& out, const PtyChild& child) {
  for (const char* undo : {"\x1b[?1049l", "\x1b[?1003l\x1b[?1006l\x1b[?1002l\x1b[?1000l",
                           "\x1b[?1004l", "\x1b[?2004l", "\x1b[?7h", "\x1b[r\x1b[?1049l",
                           "\x1b[0 q\x1b[?25h", "\x1b[0m"}) {
    EXPECT_NE(out.find(undo), std::string::npos) << "missing undo " << (undo + 1);
  }
  EXPECT_TRUE(sameModes(child.modes(), child.cooked())) << "terminal modes not restored";
}

TEST(TerminalSession, EntersRawModeDrawsAndGivesEverythingBackAtExit) {
  PtyChild child;
  const std::string first = child.readUntil("READY");
  for (const char* mode : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?1000h\x1b[?1002h\x1b[?1006h",
                           "\x1b[?1004h", "\x1b[?2004h"}) {
    EXPECT_NE(first.find(mode), std::string::npos) << "missing mode " << (mode + 1);
  }
  EXPECT_NE(first.find("READY \u2592"), std::string::npos);
  const termios raw = child.modes();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl+C and Ctrl+Z must still signal";
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  child.readQuiet();

  child.send("x");  // one cell changes: a short frame, one write
  const std::string change = child.readQuiet(200ms);
  EXPECT_EQ(change, "\x1b[11;41H\x1b[93;41mZ\x1b[H");
  child.send("q");
  const std::string last = child.readUntil("\x1b[?1049l");
  const int status = child.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectGivenBack(last, child);
}

TEST(TerminalSession, SignalsEndCleanlyAndCrashesStillGiveTheTerminalBack) {
  struct Case {
    const char* what;
    int signal;
    std::string keys;  // sent instead of kill() when not empty
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, ""},   {"SIGHUP", SIGHUP, ""},
      {"Ctrl+C", SIGINT, "\x03"}, {"a crash", SIGSEGV, "s"},
      {"SIGABRT", SIGABRT, ""},   {"SIGSEGV sent from outside", SIGSEGV, ""},
  };
  for (const auto& c : cases) {
    if (kSanitized && (c.signal == SIGSEGV || c.signal == SIGABRT)) continue;  // its own handler
    PtyChild child;
    child.readUntil("READY");
    child.readQuiet(100ms);
    if (c.keys.empty()) {
      kill(child.pid(), c.signal);
    } else {
      child.send(c.keys);
    }
    const std::string out = child.readUntil("\x1b[?1049l");
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.what << " (a shell shows 128 + signal)";
    expectGivenBack(out, child);
  }
}

TEST(TerminalSession, ASanitizerReportThatEndsTheProgramGivesTheTerminalBack) {
  if (!kSanitized) GTEST_SKIP() << "only a build with sanitizers reports and ends";
  for (const char* keys : {"s", "u"}) {  // ASan's crash report; UBSan's fatal check
    PtyChild child;
    child.readUntil("READY");
    child.readQuiet(100ms);
    child.send(keys);
    const std::string out = child.readUntil("\x1b[?1049l");
    const int status = child.wait();
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << keys;
    expectGivenBack(out, child);
  }
}

TEST(TerminalSession, SuspendGivesBackAndResumeRedraws) {
  PtyChild child;
  child.readUntil("READY");
  child.readQuiet(100ms);
  child.send("\x1a");  // Ctrl+Z
  const std::string out = child.readUntil("\x1b[?1049l");
  ASSERT_TRUE(child.stopped());
  expectGivenBack(out, child);
  kill(child.pid(), SIGCONT);
  const std::string again = child.readUntil("READY");
  EXPECT_NE(again.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos) << "a full repaint after resuming";
  EXPECT_EQ(child.modes().c_lflag & ICANON, 0u);
  child.send("q");
  EXPECT_TRUE(WIFEXITED(child.wait()));
}

TEST(TerminalSession, ResizeShowsNoticeThenRepaintsAndLinesCanChange) {
  PtyChild child;
  child.readUntil("READY");
  child.readQuiet(100ms);
  child.resize(79, 24);
  EXPECT_NE(child.readUntil("have 79x24").find("terminal too small: need 80x25"),
            std::string::npos);
  // What is typed or clicked while the screen cannot be seen goes nowhere: this "x" and
  // this "q" would change a cell and end the child.
  child.send("xq\x1b[<0;10;5M\x1b[<0;10;5m");
  child.readQuiet(200ms);
  child.resize(80, 25);
  const std::string back = child.readUntil("READY");
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(back.find('Z'), std::string::npos) << "the x was dropped";
  child.readQuiet(100ms);
  child.send("4");  // 43 lines do not fit 25
  EXPECT_NE(child.readUntil("need 80x43").find("terminal too small"), std::string::npos);
  child.resize(100, 50);
  EXPECT_NE(child.readUntil("READY").find("\x1b[2J"), std::string::npos);
  child.send("q");
  EXPECT_TRUE(WIFEXITED(child.wait()));
}

// A paste whose end never comes is given up after the decoder's wait, and the next key
// acts; a write past the file-size limit fails with EFBIG instead of killing the program.
TEST(TerminalSession, AnUnfinishedPasteIsGivenUpAndAFileSizeLimitIsAnError) {
  PtyChild child;
  child.readUntil("READY");
  child.readQuiet();
  child.send("\x1b[200~abc, no end");  // no key the child acts on
  child.readQuiet(KeyDecoder::kSequenceWait * 3);
  child.send("x");
  EXPECT_NE(child.readUntil("Z", 2000ms).find("Z"), std::string::npos) << "the key after it acts";
  child.send("f");
  EXPECT_NE(child.readUntil("write EFBIG", 2000ms).find("write EFBIG"), std::string::npos);
  child.send("q");
  if (child.readUntil("\x1b[?1049l", 2000ms).find("\x1b[?1049l") == std::string::npos) {
    ADD_FAILURE() << "q did not end the program";
    return;  // the child is killed on the way out
  }
  const int status = child.wait();
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
}

TEST(TerminalSession, HeldButtonsAndModifiersAreLetGoWhenTheTerminalCannotSay) {
  ChildOptions options;
  options.showInput = true;
  options.terminal.mouseRelease_ms = 300;
  PtyChild child("xterm-256color", options);
  child.readUntil("READY");
  child.send("\x1b[<0;10;5M");
  child.readUntil("buttons 1 ");
  child.send("\x1b[O");  // focus lost: the release goes to another window
  EXPECT_NE(child.readUntil("buttons 0 ").find("buttons 0 "), std::string::npos);
  child.send("\x1b[<2;10;5M");  // no report follows at all
  child.readUntil("buttons 2 ");
  const auto pressed = std::chrono::steady_clock::now();
  EXPECT_NE(child.readUntil("buttons 0 ").find("buttons 0 "), std::string::npos);
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, 250ms);
  child.send("\x1b[1;5C");  // Ctrl+Right: Ctrl shows, then goes after the hold time
  EXPECT_NE(child.readUntil("flags 04.").find("flags 04."), std::string::npos);
  EXPECT_NE(child.readUntil("flags 00.").find("flags 00."), std::string::npos);
  child.send("q");
  EXPECT_TRUE(WIFEXITED(child.wait()));
}

// The pointer is drawn over the cell the terminal last reported, inverted, only once a
// report came; motion reports are asked for while it is shown; video memory never holds
// it. Without a driver, or with the option off, the terminal's mouse modes stay as they
// were and no cell is inverted.
TEST(TerminalSession, PointerFollowsTheMouseOverVideoMemoryThatNeverHoldsIt) {
  struct Case {
    const char* what;
    bool pointerOption;
    MachineOptions::MouseVector vector;
    bool drawn;
  };
  const Case cases[] = {
      {"a driver", true, MachineOptions::MouseVector::Driver, true},
      {"the option off", false, MachineOptions::MouseVector::Driver, false},
      {"no driver", true, MachineOptions::MouseVector::Null, false},
  };
  const testing::ModelCell plain{U'.', 15, 4}, inverted{U'.', 0, 3};
  for (const auto& c : cases) {
    ChildOptions options;
    options.showPointer = true;
    options.terminal.pointer = c.pointerOption;
    options.terminal.machine.mouseVector = c.vector;
    PtyChild child("xterm-256color", options);
    testing::TerminalModel model(80, 25);
    std::string out = child.readUntil("READY");
    out += child.readQuiet(100ms);
    model.feed(out);
    EXPECT_EQ(out.find("\x1b[?1003h") != std::string::npos, c.drawn) << c.what;
    EXPECT_EQ(model.at(11, 40), plain) << c.what << ": no pointer before the mouse is reported";

    child.send("\x1b[<35;10;5M");  // moved to row 5, column 10, no button
    out = child.readQuiet(200ms);
    model.feed(out);
    EXPECT_EQ(model.at(4, 9), c.drawn ? inverted : plain) << c.what;
    if (c.drawn) {
      EXPECT_LE(out.size(), 40u) << "a pointer move";
      child.send("\x1b[<35;11;5M");
      model.feed(child.readQuiet(200ms));
      EXPECT_EQ(model.at(4, 9), plain) << "the cell left";
      EXPECT_EQ(model.at(4, 10), inverted) << "the cell entered";
      child.send("\x1b[<35;10;5M");
      model.feed(child.readQuiet(200ms));
      child.send("v");
      model.feed(child.readUntil("saved"));
      EXPECT_EQ(model.text(2).substr(0, 8), "saved 1F") << "saveRectangle sees the cell alone";
      EXPECT_EQ(model.at(4, 9), inverted);
      child.send("\x1a");  // suspended: motion reports off; resumed: on again, pointer back
      out = child.readUntil("\x1b[?1049l");
      EXPECT_NE(out.find("\x1b[?1003l"), std::string::npos);
      ASSERT_TRUE(child.stopped());
      kill(child.pid(), SIGCONT);
      out = child.readUntil("READY");
      out += child.readQuiet(200ms);
      EXPECT_NE(out.find("\x1b[?1003h"), std::string::npos);
      model.feed(out);
      EXPECT_EQ(model.at(4, 9), inverted);
      child.send("h");  // hidden: motion reports off, the cell as it is
      out = child.readQuiet(200ms);
      model.feed(out);
      EXPECT_NE(out.find("\x1b[?1003l\x1b[?1002h"), std::string::npos);
      EXPECT_EQ(model.at(4, 9), plain);
    }
    EXPECT_TRUE(model.unknown().empty()) << c.what;
    child.send("q");
    EXPECT_TRUE(WIFEXITED(child.wait())) << c.what;
  }
}

TEST(TerminalSession, RefusesWhatIsNotAUsableTerminalAndWritesNothing) {
  for (const char* term : {"dumb", "", "no-such-terminal", "../../etc/passwd"}) {
    PtyChild child(*term ? term : nullptr);
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << term;
    const std::string out = child.readQuiet(100ms);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << term << ": " << out;
    EXPECT_NE(out.find("refused: "), std::string::npos) << term;
  }
  // Standard input not a terminal.
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    std::string whyNot;
    auto session = TerminalSession::open({}, whyNot);
    _exit(session == nullptr && whyNot == "standard input and output must be a terminal" ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The terminal types known without terminfo are what their terminfo entries say, here.
TEST(TerminalTypes, BuiltInTablesAgreeWithTheTerminfoDatabase) {
  for (const auto& t : knownTerminalTypes()) {
    const std::string name(t.name);
    if (!terminfoKnows(name)) continue;  // a machine without that entry cannot tell
    EXPECT_EQ(t.features, terminalFeatures(name)) << name;
    EXPECT_EQ(t.keys, terminfoKeyStrings(name)) << name;
  }
  EXPECT_EQ(knownTerminalType("vt100"), nullptr);
  EXPECT_TRUE(terminfoKeyStrings("no-such-terminal").empty());
  EXPECT_FALSE(terminfoKnows("no-such-terminal"));
  EXPECT_FALSE(terminfoKnows("../x/xterm"));
  EXPECT_TRUE(terminfoKnows("xterm-256color"));
}

TEST(TerminalFeatures, ComeFromTheTerminfoEntry) {
  struct Case {
    const char* term;
    bool linuxConsole, erase, eraseCharacters, scrollRegion, scrollUpDown;
  };
  const Case cases[] = {
      {"xterm-256color", false, true, true, true, true},
      {"tmux-256color", false, true, true, true, true},  // tmux erases in colour anyway
      {"screen-256color", false, false, false, true, true},
      {"linux", true, true, true, true, false},
      {"vt100", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const TerminalFeatures f = terminalFeatures(c.term);
    EXPECT_EQ(f.linuxConsole, c.linuxConsole) << c.term;
    EXPECT_EQ(f.backgroundColourErase, c.erase) << c.term;
    EXPECT_EQ(f.eraseCharacters, c.eraseCharacters) << c.term;
    EXPECT_EQ(f.scrollRegion, c.scrollRegion) << c.term;
    EXPECT_EQ(f.scrollUpDown, c.scrollUpDown) << c.term;
  }
}

}  // namespace
}  // namespace torvane::platform
