#pragma once
// The command interpreter, in process. It never hands a line to a host shell: every
// command is a function of this program, so nothing typed or stored can run a host
// command. A line is a pipe of commands ("dir *.txt | sort"); each may read a file ("<"),
// write its output into a file (">" empties it first, ">>" appends; "NUL" throws it away),
// or hand its output to the next command ("|"). What the last command writes goes to the
// screen at the cursor. Blanks separate arguments; double quotes keep blanks, "<", ">" and
// "|" inside one argument. Texts are code page 437, lines end in CR LF.
//
// Commands: a drive change ("A:"), "cd"/"chdir" (alone, or with only a drive: print that
// drive's current directory; with a path: change the current directory of the path's
// drive). A command the interpreter does not know writes "Unbekannter Befehl: <name>" and
// changes nothing. A failing command writes the error's German text to its output.
// Drive and directory changes stay in force after runShell returns.
//
// A redirection that cannot be read or written raises its run-time error (files.hpp); when
// the handler resumes, the rest of the line is not run. A "<" file is read whole before
// its command runs: one longer than kLongestRedirection bytes is refused with 7 (out of
// memory) and not read. Ctrl+C while a command runs stops that command and the rest of
// its line ("^C" is shown), and the program goes on; any other stop ends the program as
// it does outside a command.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace torvane::console {

inline constexpr std::size_t kLongestRedirection = 16 * 1024 * 1024;

// One command at work: the arguments after its name (quotes removed), the text it reads
// (a "<" file, or what the command before it in the pipe wrote; else empty) and the text
// it writes.
struct ShellCall {
  std::vector<std::string> args;
  std::string input;
  std::string output;
};
using ShellCommand = std::function<void(ShellCall&)>;

// Runs one command line and returns when it is done.
void runShell(const std::string& command);

// Adds `command` under `name` (case is ignored) to the current machine's interpreter, or
// replaces the command of that name.
void registerShellCommand(const std::string& name, ShellCommand command);

}  // namespace torvane::console
