#pragma once
// The start and end of a program on the terminal (target torvane::program).
#include <functional>

#include "torvane/console/program_body.hpp"

namespace torvane::console {

// Opens a terminal session (on failure prints "<program>: <reason>" to stderr and returns
// 1), runs `body` on its machine with runProgramBody and gives the terminal back, then
// prints the message (if any) on stderr. <program> is the name the program was started
// under. After SIGINT, SIGTERM, SIGHUP or SIGQUIT (seen at the next wait) the process
// ends by that signal, so a shell sees 128 + signal (130 for Ctrl+C). Returns the exit
// status otherwise.
int runProgram(const std::function<void()>& body);

// How the terminal session of a program is set up.
struct ProgramOptions {
  // The emulated mouse pointer, drawn over the cell under the mouse; off: the terminal's
  // own pointer stays as it is.
  bool mousePointer = true;
};
int runProgram(const std::function<void()>& body, const ProgramOptions& options);

}  // namespace torvane::console
