#pragma once
/// \file
/// \ingroup program
/// What the command lines of Torvane's programs share: `--help` and `--version` answered the
/// same way everywhere, messages that start with the program's own name, and arguments
/// shown so that they cannot send control sequences to the terminal.
#include <optional>
#include <string>
#include <string_view>

#include "torvane/program/program.hpp"

namespace torvane::program {
/// \addtogroup program
/// @{

/// What a program tells of itself on its command line.
struct ProgramText {
  std::string_view name;     ///< as installed and in messages: "torvane-keys"
  std::string_view version;  ///< the project's version
  std::string_view help;     ///< the `--help` text: usage lines first, ending in a line end
};

/// `--help` (or `-h`) and `--version` wherever they stand among the arguments, `--help` first:
/// writes the help text or "NAME VERSION" to standard output and returns the exit status,
/// 0, or 1 when the text could not be written (with a message on standard error). The
/// other arguments are not looked at then. None when neither option was given.
std::optional<int> answerHelpOrVersion(int argc, char** argv, const ProgramText& program);

/// `argument` fit to show in a message: printable ASCII as it is, a backslash as `\\` and
/// every other byte as `\xNN`, so that no control character reaches the terminal.
std::string printableArgument(std::string_view argument);

/// "NAME: message" and a line end on standard error; returns `status`.
int fail(std::string_view name, std::string_view message, int status = 1);

/// "NAME: unknown argument 'ARG' (try --help)", the argument made printable; returns 2.
int unknownArgument(std::string_view name, std::string_view argument);

/// The lines of the machine options for a program's `--help` text.
inline constexpr std::string_view kMachineOptionsHelp =
    "  --no-pointer        leave the terminal's own mouse pointer as it is\n"
    "  --floppy-a IMAGE    put the floppy image file IMAGE into drive A: (--floppy-b: B:);\n"
    "                      a file that cannot be written is a write-protected disk, an\n"
    "                      empty one an unformatted disk\n"
    "  --drive L:=DIR      the host folder DIR as drive L: (D: to Z:)\n"
    "The floppy and drive options do what the environment variables TORVANE_FLOPPY_A,\n"
    "TORVANE_FLOPPY_B and TORVANE_DRIVE_L do; an option wins over its variable, and a\n"
    "variable that names no image file or folder is refused as the option would be.\n";

/// Takes the machine options out of argv into `out` (the other arguments stay, in their
/// order, and argc counts them), then reads, once, the environment variables they stand
/// for where no option was given (TORVANE_FLOPPY_A, _B with _A_RO, _B_RO for
/// write-protection, TORVANE_DRIVE_D .. _Z; empty counts as not set) into the same
/// options. None, or the exit status 2 after a message for an option or a variable that
/// cannot be used, the same message for both ("no folder 'DIR' for drive D:", "no image
/// file 'FILE' for drive A:").
std::optional<int> takeMachineOptions(int& argc, char** argv, std::string_view name,
                                      ProgramOptions& out);

/// What a screen program does first: answers `--help` and `--version`, then takes the machine
/// options out of argv as takeMachineOptions does. None when the program goes on, with the
/// arguments left in argv; otherwise the exit status to end with.
std::optional<int> takeArguments(int& argc, char** argv, const ProgramText& program,
                                 ProgramOptions& options);

/// Writes `text` to standard output and flushes it; false when not all of it got there.
bool writeStandardOutput(std::string_view text);

/// @}
}  // namespace torvane::program
