#pragma once
// Internal to the terminal back end, not installed: programs reach it through runProgram.
// Gives the terminal back on every way out of the process: the normal end, an exception
// that escapes, exit(), the signals that end or stop a program, crashes, and in builds
// with a sanitizer its fatal reports. It keeps
// the saved terminal modes and an undo stack of escape sequences in static, preallocated
// storage, so a signal handler can restore with write(2) and tcsetattr(3) alone.
//
// One terminal at a time per process. SIGKILL cannot be caught: after one, `reset` or
// `stty sane` gives the terminal back.
#include <csignal>
#include <string>
#include <string_view>

namespace torvane::platform::terminal_guard {

// Takes over the terminal with modes on `inFd` and output on `outFd`: saves its modes,
// opens the wake-up pipe and installs the signal handlers, the atexit hook and the
// terminate hook. Changes nothing on the terminal yet. False, with a one-line reason in
// `whyNot`, when the modes cannot be read or a terminal is already taken.
bool begin(int inFd, int outFd, std::string& whyNot);

// Adds a mode: `enter` is written when the terminal is entered, `undo` when it is given
// back, the undos in the reverse order of their pushes. Call before enter().
void push(std::string_view enter, std::string_view undo);

// Raw mode (signals from Ctrl+C, Ctrl+Z and Ctrl+\ stay on) and every pushed enter
// sequence. Used at the start and again after the program was resumed.
void enter();

// Gives the terminal back: a cancel byte (ends any sequence a signal cut short), the undo
// sequences, then the saved modes (after the output has drained). Async-signal-safe and
// idempotent; does nothing when the terminal is not entered.
void restore();

// Restores, uninstalls the handlers and closes the pipe; begin() may run again.
void end();

// Whether the terminal is in the entered modes.
bool entered();

// Readable when a signal that the session must act on has arrived.
int wakeFd();

// The signals that arrived since the last call (cleared by it).
struct Events {
  bool resized = false;  // SIGWINCH
  bool resumed = false;  // continued after a stop: enter again, repaint
  int stop = 0;          // SIGINT, SIGTERM, SIGHUP or SIGQUIT asked the program to end
};
Events take();
// True when a signal has arrived that take() would report; a read of a flag, nothing more.
bool pending();
// The program took the stop that take() reported and goes on: the next request to stop is
// a first one again (the second in a row ends the program at once).
void stopHandled();

// While one lives, SIGTSTP waits, so that a suspension never cuts a frame in two.
class HoldSuspend {
 public:
  HoldSuspend();
  ~HoldSuspend();
  HoldSuspend(const HoldSuspend&) = delete;
  HoldSuspend& operator=(const HoldSuspend&) = delete;
};

// Ends the process by `signal` with its default action, as if it had never been caught
// (so a shell sees 128 + signal); falls back to _exit(128 + signal).
[[noreturn]] void dieBySignal(int signal);

}  // namespace torvane::platform::terminal_guard
