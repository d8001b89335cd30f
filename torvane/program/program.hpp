#pragma once
/// \file
/// \ingroup program
/// The start and end of a program on the terminal (target torvane::program).
#include <functional>

#include "torvane/console/program_body.hpp"
#include "torvane/platform/machine/machine_options.hpp"

namespace torvane::program {
/// \addtogroup program
/// @{

/// How a program's terminal session and machine are set up.
struct ProgramOptions {
  /// The machine the program runs on: its drives and floppy images, mouse, DOS version,
  /// screen lines (the command line and environment fill it: command_line.hpp).
  platform::MachineOptions machine;
  /// The emulated mouse pointer, drawn over the cell under the mouse; off: the terminal's
  /// own pointer stays as it is.
  bool mousePointer = true;
};

/// Opens a terminal session with a machine made as `options` say (on failure prints
/// `"<program>: <reason>"` to stderr and returns 1), runs `body` on it with runProgramBody
/// and gives the terminal back, then prints the message (if any) on stderr. `<program>` is
/// the name the program was started under. After SIGINT, SIGTERM, SIGHUP or SIGQUIT (seen
/// at the next wait) the process ends by that signal, so a shell sees 128 + signal (130
/// for Ctrl+C). Returns the exit status otherwise.
int runProgram(const std::function<void()>& body, const ProgramOptions& options = {});

/// @}
}  // namespace torvane::program
