#pragma once
/// \file
/// \ingroup program
/// A program body run to its end, however it ends: the one frame that takes every
/// control-flow throw. runProgram (program.hpp) runs it on the terminal; tests and
/// headless programs run it on a Headless machine.
#include <functional>
#include <string>

namespace torvane::console {
/// \addtogroup program
/// @{

/// How a program body ended.
struct ProgramOutcome {
  int status = 0;       ///< the exit status
  int signal = 0;       ///< not 0: a signal stopped it; the process should end by it
  std::string message;  ///< UTF-8, for stderr once the terminal is back; may be empty
};

/// Runs `body` on the current machine and closes the files it left open, however it ends:
/// - returns normally: status 0;
/// - endProgram(status, message): that status and message;
/// - a StopSignal: its signal;
/// - a std::exception: status 1 and `"<program>: <what>"`, `<program>` being the name the
///   process was started under.
/// Every control-flow throw (platform::Unwind) ends here and nowhere earlier.
ProgramOutcome runProgramBody(const std::function<void()>& body);

/// @}
}  // namespace torvane::console
