#pragma once
// The start and end of a program on the terminal.
#include <functional>

namespace torvane::platform {
struct TerminalOptions;
}

namespace torvane::console {

// Opens a terminal session (on failure prints "torvane: <reason>" to stderr and returns
// 1), runs `body` on its machine, closes the files it left open and gives the terminal
// back, however `body` ends:
// - returns normally: status 0;
// - endProgram(status, message): that status, the message (if any) on stderr afterwards;
// - a std::exception: status 1 and "torvane: <what>" on stderr;
// - SIGINT, SIGTERM, SIGHUP or SIGQUIT (seen at the next wait): after the same clean-up,
//   the process ends by that signal, so a shell sees 128 + signal (130 for Ctrl+C).
int runProgram(const std::function<void()>& body);
// The same on a terminal session with these options (e.g. without the mouse pointer).
int runProgram(const std::function<void()>& body, const platform::TerminalOptions& options);

}  // namespace torvane::console
