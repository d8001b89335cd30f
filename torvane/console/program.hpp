#pragma once
// The start and end of a program.
#include <functional>
#include <string>

namespace torvane::console {

// How a program body ended.
struct ProgramOutcome {
  int status = 0;       // the exit status
  int signal = 0;       // not 0: a signal stopped it; the process should end by it
  std::string message;  // UTF-8, for stderr once the terminal is back; may be empty
};

// Runs `body` on the current machine (a terminal session's, or a Headless one) and closes
// the files it left open, however it ends:
// - returns normally: status 0;
// - endProgram(status, message): that status and message;
// - a StopSignal: its signal;
// - a std::exception: status 1 and "torvane: <what>".
// Every control-flow throw (platform::Unwind) ends here and nowhere earlier.
ProgramOutcome runProgramBody(const std::function<void()>& body);

// Opens a terminal session (on failure prints "torvane: <reason>" to stderr and returns
// 1), runs `body` on its machine with runProgramBody and gives the terminal back, then
// prints the message (if any) on stderr. After SIGINT, SIGTERM, SIGHUP or SIGQUIT (seen at
// the next wait) the process ends by that signal, so a shell sees 128 + signal (130 for
// Ctrl+C). Returns the exit status otherwise.
int runProgram(const std::function<void()>& body);

}  // namespace torvane::console
