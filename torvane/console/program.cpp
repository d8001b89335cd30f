/*
 * Runs a program body inside a terminal session and turns a ProgramEnd, StopSignal or
 * std::exception from it into a status, signal or message, acted on only once the terminal is
 * restored.
 */
#include "torvane/console/program.hpp"

#include <cstdio>
#include <exception>
#include <string>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/terminal/terminal.hpp"
#include "torvane/platform/terminal/terminal_guard.hpp"

namespace torvane::console {

int runProgram(const std::function<void()>& body) { return runProgram(body, {}); }

int runProgram(const std::function<void()>& body, const platform::TerminalOptions& options) {
  std::string whyNot;
  auto session = platform::TerminalSession::open(options, whyNot);
  if (!session) {
    std::fprintf(stderr, "torvane: %s\n", whyNot.c_str());
    return 1;
  }
  int status = 0;
  int signal = 0;
  std::string message;
  try {
    body();
  } catch (const ProgramEnd& end) {
    status = end.status;
    message = end.message;
  } catch (const platform::StopSignal& stop) {
    // Only noted here: dying at once would skip closing the files and restoring the terminal.
    signal = stop.signal;
  } catch (const std::exception& e) {
    status = 1;
    message = std::string("torvane: ") + e.what();
  }
  // However the program ended, open files are closed (written data reaches the disk)
  // before the terminal is given back. A close that fails reports like any error.
  try {
    closeAll();
  } catch (const ProgramEnd& end) {
    // The body's own result wins: status 3 stays 3 when closing fails too, while 0 takes the
    // close's status.
    if (status == 0) status = end.status;
    if (message.empty()) message = end.message;
  } catch (const std::exception& e) {
    if (status == 0) status = 1;
    if (message.empty()) message = std::string("torvane: ") + e.what();
  }
  session->restore();
  session.reset();
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  if (signal != 0) {
    // Death by a signal skips the flush that a normal exit does, so buffered stdio output would be
    // lost.
    std::fflush(nullptr);
    platform::terminal_guard::dieBySignal(signal);
  }
  return status;
}

}  // namespace torvane::console
