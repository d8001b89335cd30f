/*
 * Runs a program's body between opening the terminal session and giving the terminal back, then
 * turns the outcome into an exit status or a death by signal.
 */
#include "torvane/program/program.hpp"

#include <cerrno>
#include <cstdio>
#include <string>

#include "torvane/platform/terminal/terminal.hpp"
#include "torvane/platform/terminal/terminal_guard.hpp"

namespace torvane::program {

int runProgram(const std::function<void()>& body, const ProgramOptions& options) {
  platform::TerminalOptions terminal;
  terminal.machine = options.machine;
  terminal.pointer = options.mousePointer;
  std::string whyNot;
  auto session = platform::TerminalSession::open(terminal, whyNot);
  if (!session) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, whyNot.c_str());
    return 1;
  }
  const console::ProgramOutcome out = console::runProgramBody(body);
  // The terminal is given back before the message is printed, so the text lands on the user's
  // ordinary screen.
  session->restore();
  session.reset();
  if (!out.message.empty()) std::fprintf(stderr, "%s\n", out.message.c_str());
  if (out.signal != 0) {
    // Death by a signal skips the flushing a normal exit does.
    std::fflush(nullptr);
    platform::terminal_guard::dieBySignal(out.signal);
  }
  return out.status;
}

}  // namespace torvane::program
