#include "torvane/platform/terminal/terminal_guard.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

// Defined only in builds with a sanitizer: the hook it calls before it ends the process
// after a report (ASan's own crash handler, UBSan's fatal checks).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace torvane::platform::terminal_guard {

namespace {

// Everything a signal handler touches is here, allocated before any handler is installed.
constexpr std::size_t kSequenceBytes = 1024;
char gEnter[kSequenceBytes];
std::size_t gEnterLength = 0;
char gUndo[kSequenceBytes];  // already in the order of writing
std::size_t gUndoLength = 0;

int gIn = -1, gOut = -1;
termios gSaved{};
termios gRaw{};
int gPipe[2] = {-1, -1};
bool gBegun = false;
volatile sig_atomic_t gEntered = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gResumed = 0;
volatile sig_atomic_t gStop = 0;      // taken by take()
volatile sig_atomic_t gStopSeen = 0;  // stays: a second request ends at once

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGXFSZ};
struct Saved {
  int signal;
  struct sigaction action;
};
Saved gPrevious[std::size(kStopSignals) + std::size(kCrashSignals) + std::size(kOtherSignals)];
std::size_t gPreviousCount = 0;

// Room for the crash handler when the stack itself overflowed.
alignas(16) char gAltStack[64 * 1024];
std::terminate_handler gPreviousTerminate = nullptr;

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void wake() {
  const char byte = 0;
  if (gPipe[1] >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // full: already awake
  }
}

void restoreNow() {
  if (!gEntered) return;
  gEntered = 0;
  writeAll(gOut, "\x18", 1);
  writeAll(gOut, gUndo, gUndoLength);
  while (::tcsetattr(gIn, TCSADRAIN, &gSaved) != 0 && errno == EINTR) {
  }
}

// Outside handlers: with the signals held, so that no handler sees half a restore. Only
// entering lets SIGTTOU through: a program in the background then stops at tcsetattr()
// until it is brought to the foreground, as full-screen programs do, instead of taking
// the terminal from the shell (which would then put back raw modes after the program).
class HoldAll {
 public:
  explicit HoldAll(bool letTtouThrough = false) {
    sigset_t all;
    sigfillset(&all);
    if (letTtouThrough) sigdelset(&all, SIGTTOU);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~HoldAll() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  HoldAll(const HoldAll&) = delete;
  HoldAll& operator=(const HoldAll&) = delete;

 private:
  sigset_t previous_;
};

void dieNow(int signal) {
  // The signal is blocked while its handler runs: it strikes once the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void onStop(int signal) {
  const int saved = errno;
  if (gStopSeen) {
    restoreNow();
    dieNow(signal);
  } else {
    gStopSeen = 1;
    gStop = signal;
    wake();
  }
  errno = saved;
}

void onCrash(int signal) {
  restoreNow();
  dieNow(signal);
}

void install(int signal, void (*handler)(int), int flags);

// A frame on its way out (HoldSuspend): a Ctrl+Z waits for its end.
volatile sig_atomic_t gHoldingSuspend = 0;
volatile sig_atomic_t gSuspendWaiting = 0;

void onSuspend(int) {
  if (gHoldingSuspend) {
    gSuspendWaiting = 1;
    return;
  }
  const int saved = errno;
  restoreNow();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  sigset_t suspend, previous;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, &previous);  // stops here until continued
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  install(SIGTSTP, onSuspend, 0);
  gResumed = 1;
  wake();
  errno = saved;
}

void onContinue(int) {
  const int saved = errno;
  gResumed = 1;
  wake();
  errno = saved;
}

void onResize(int) {
  const int saved = errno;
  gResized = 1;
  wake();
  errno = saved;
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;  // no SA_RESTART: the poll loop hears of every signal
  sigaction(signal, &action, nullptr);
}

void remember(int signal) {
  gPrevious[gPreviousCount].signal = signal;
  sigaction(signal, nullptr, &gPrevious[gPreviousCount].action);
  ++gPreviousCount;
}

void restoreAtExit() {
  HoldAll hold;
  restoreNow();
}

[[noreturn]] void restoreOnTerminate() {
  restoreAtExit();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// Tells every sanitizer runtime of the process to call `callback` before it ends the
// process. Each keeps a list of its own, and with GCC UBSan's runtime is a library apart
// from ASan's, whose function of the same name the weak reference finds first.
void setSanitizerDeathCallback(void (*callback)()) {
  if (__sanitizer_set_death_callback == nullptr) return;  // no sanitizer in this build
  __sanitizer_set_death_callback(callback);
  if (void* ubsan = ::dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
    using Setter = void (*)(void (*)());
    if (auto set = reinterpret_cast<Setter>(::dlsym(ubsan, "__sanitizer_set_death_callback"));
        set != nullptr && set != __sanitizer_set_death_callback) {
      set(callback);
    }
    ::dlclose(ubsan);
  }
}

}  // namespace

bool begin(int inFd, int outFd, std::string& whyNot) {
  if (gBegun) {
    whyNot = "the terminal is already in use by this program";
    return false;
  }
  termios saved{};
  if (::tcgetattr(inFd, &saved) != 0) {
    whyNot = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    whyNot = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  gIn = inFd;
  gOut = outFd;
  gSaved = saved;
  gRaw = saved;
  gRaw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  gRaw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  gRaw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays
  gRaw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  gRaw.c_cflag |= CS8;
  gRaw.c_cc[VMIN] = 1;
  gRaw.c_cc[VTIME] = 0;
  gEnterLength = gUndoLength = 0;
  gResized = 0;
  gResumed = 0;
  gStop = 0;
  gStopSeen = 0;
  gEntered = 0;

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  sigaltstack(&stack, nullptr);

  gPreviousCount = 0;
  for (int s : kStopSignals) {
    remember(s);
    install(s, onStop, 0);
  }
  for (int s : kCrashSignals) {
    remember(s);
    install(s, onCrash, SA_RESETHAND | SA_ONSTACK);
  }
  for (int s : kOtherSignals) remember(s);
  install(SIGTSTP, onSuspend, 0);
  install(SIGCONT, onContinue, 0);
  install(SIGWINCH, onResize, 0);
  ::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG, which a format reports as a
  // disk without room, instead of ending the program.
  ::signal(SIGXFSZ, SIG_IGN);

  static bool atexitInstalled = false;
  if (!atexitInstalled) {
    std::atexit(restoreAtExit);
    atexitInstalled = true;
  }
  gPreviousTerminate = std::set_terminate(restoreOnTerminate);
  setSanitizerDeathCallback(restoreAtExit);
  gBegun = true;
  return true;
}

void push(std::string_view enter, std::string_view undo) {
  HoldAll hold;
  if (gEnterLength + enter.size() > kSequenceBytes || gUndoLength + undo.size() > kSequenceBytes) {
    return;  // the fixed modes of a session fit many times over
  }
  std::memcpy(gEnter + gEnterLength, enter.data(), enter.size());
  gEnterLength += enter.size();
  std::memmove(gUndo + undo.size(), gUndo, gUndoLength);
  std::memcpy(gUndo, undo.data(), undo.size());
  gUndoLength += undo.size();
}

void enter() {
  HoldAll hold(true);
  while (::tcsetattr(gIn, TCSADRAIN, &gRaw) != 0 && errno == EINTR) {
  }
  writeAll(gOut, gEnter, gEnterLength);
  gEntered = 1;
}

void restore() {
  HoldAll hold;
  restoreNow();
}

void end() {
  if (!gBegun) return;
  HoldAll hold;
  restoreNow();
  for (std::size_t i = 0; i < gPreviousCount; ++i) {
    sigaction(gPrevious[i].signal, &gPrevious[i].action, nullptr);
  }
  gPreviousCount = 0;
  std::set_terminate(gPreviousTerminate);
  setSanitizerDeathCallback(nullptr);
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gBegun = false;
}

bool entered() { return gEntered != 0; }

int wakeFd() { return gPipe[0]; }

Events take() {
  char drain[64];
  while (::read(gPipe[0], drain, sizeof drain) > 0) {
  }
  HoldAll hold;
  Events e;
  e.resized = gResized != 0;
  e.resumed = gResumed != 0;
  e.stop = gStop;
  gResized = 0;
  gResumed = 0;
  gStop = 0;
  return e;
}

bool pending() { return gStop != 0 || gResized != 0 || gResumed != 0; }

void stopHandled() {
  HoldAll hold;
  gStopSeen = 0;
}

// A flag the handler reads, not the signal mask: a frame costs no system call for this.
// The handler runs between two statements of this thread, never inside one, so it either
// sees the hold and leaves a note, or suspends at once after the frame.
HoldSuspend::HoldSuspend() { gHoldingSuspend = 1; }

HoldSuspend::~HoldSuspend() {
  gHoldingSuspend = 0;
  if (gSuspendWaiting) {
    gSuspendWaiting = 0;
    ::raise(SIGTSTP);
  }
}

void dieBySignal(int signal) {
  restore();
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

}  // namespace torvane::platform::terminal_guard
