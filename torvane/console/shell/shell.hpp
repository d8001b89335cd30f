#pragma once
/// \file
/// \ingroup interpreter
/// The command interpreter, in process. It never hands a line to a host shell: every
/// command is a function of this program, so nothing typed or stored can run a host
/// command. A line is a pipe of commands ("dir *.txt | sort"); each may read a file ("<"),
/// write its output into a file (">" empties it first, ">>" appends; "NUL" throws it away),
/// or hand its output to the next command ("|"). What the last command writes goes to the
/// screen at the cursor. Blanks separate arguments; double quotes keep blanks, "<", ">" and
/// "|" inside one argument, and a quoted argument is never a switch ("/..."). Texts are code
/// page 437, lines end in CR LF.
///
/// Commands: a drive change ("A:"), "cd"/"chdir" (alone, or with only a drive: print that
/// drive's current directory; with a path: change the current directory of the path's
/// drive). A command the interpreter does not know writes `"Unbekannter Befehl: <name>"` and
/// changes nothing. A failing command writes the error's German text to its output.
/// Drive and directory changes stay in force after runShell returns.
///
/// Output goes where it belongs while a command works, not only at its end: into a ">" file
/// or onto the screen as it comes, so that a long listing needs no more memory than its
/// current step (a pipe keeps what the next command reads). A redirection never writes
/// through a symbolic link: a ">" or ">>" file that is a link is refused (75).
///
/// A redirection that cannot be read or written raises its run-time error (files.hpp); when
/// the handler resumes, the rest of the line is not run. A "<" file is read whole before
/// its command runs: one longer than kLongestRedirection bytes is refused with 7 (out of
/// memory) and not read.
///
/// Ctrl+C while a command runs stops that command within a step of its work ("^C" is
/// shown) and the rest of its line, and the program goes on: a ">" file the command was
/// writing is removed when the redirection made it, emptied when it had emptied it, and cut
/// back to its old length for ">>"; lastShellStopped() tells the caller. Any other stop
/// ends the program as it does outside a command. A command that works longer than half a
/// second shows how far it is: the count of its steps ("1234 Verzeichnisse"), centred on
/// the row below the cursor (the cursor's own on the last row), at most ten times a second;
/// the row is put back when the command ends.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "torvane/console/shell/shell_call.hpp"

namespace torvane::console {
/// \addtogroup interpreter
/// @{

/// The longest "<" file a command line reads, in bytes (see above).
inline constexpr std::size_t kLongestRedirection = 16 * 1024 * 1024;

/// Runs one command line and returns when it is done.
void runShell(const std::string& command);

/// True when the last runShell of the current machine was stopped by Ctrl+C.
bool lastShellStopped();

/// `text` as one argument of a command line: in double quotes, so that blanks, "<", ">" and
/// "|" in it are text, not syntax. nullopt when it holds a double quote or a NUL itself,
/// which no command line can carry as text.
std::optional<std::string> quotedArgument(std::string_view text);

/// Adds `command` under `name` (case is ignored) to the current machine's interpreter, or
/// replaces the command of that name.
void registerShellCommand(const std::string& name, ShellCommand command);

/// @}
}  // namespace torvane::console
