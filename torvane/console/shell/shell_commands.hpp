#pragma once
/// \file
/// \ingroup interpreter
/// The interpreter's own commands. Each is a function of its call (shell.hpp); the table
/// lists them by name, one line per command. Their texts are German, code page 437, with
/// CR LF line ends.
#include <cstdint>
#include <string>
#include <vector>

#include "torvane/console/shell/shell_call.hpp"

namespace torvane::console {
/// \addtogroup interpreter
/// @{

/// A command of the table: its name as typed (case is ignored) and its function.
struct BuiltinCommand {
  /// The name, in small letters.
  const char* name;
  /// The command.
  ShellCommand run;
};
/// The interpreter's own commands, one entry per name ("cd" and "chdir" both).
const std::vector<BuiltinCommand>& builtinShellCommands();

/// "A:": selects the drive when it is there and ready; otherwise writes why and stays.
void changeDriveCommand(char letter, ShellCall& call);
/// "cd", "chdir": see shell.hpp.
void changeDirectoryCommand(ShellCall& call);

/// "dir [drive:][path][pattern]": six head lines (an empty line, the volume's label, its
/// serial number, an empty line, `"Verzeichnis von <path>"`, an empty line), then one line
/// per entry that is neither hidden nor system: the name in characters 1..8, the
/// extension in 10..12, the size right-aligned in 13..22 or `"<DIR>"` in 14..18, then date
/// and time; then the number of files and their bytes ("Datei" in 11..15, "Byte" in 32..35)
/// and the free bytes ("Byte" in 25..28). "Datei nicht gefunden" when nothing matches.
void dirCommand(ShellCall& call);
/// "tree [drive:][path]": every directory below the start as a drawing. The DOS version
/// decides the form: from 4 on, the head lines "Auflistung der Verzeichnisse ..." and
/// "Datenträgernummer: ...", the start line ("C:." for the current directory), then one
/// line per directory, its depth k drawn as k - 1 groups of "│   " or "    " and
/// "├───" or "└───" before the name ("Es existieren keine Unterverzeichnisse" when there
/// is none); below 4, one block per directory: `"Suchweg: <path>"`, an empty line,
/// `"Unterverzeichnisse: <names or Keine>"`, an empty line. The walk (tree_walk.hpp) stays on
/// the start's file system and the drive, enters each directory at most once and streams
/// its lines: a link to a directory shows as a directory where it stands and is followed
/// only out of the listed tree. One step per directory listed.
void treeCommand(ShellCall& call);
/// "ver": an empty line, then `"TV-DOS Version <major>.<minor>"`, the major version digit
/// in character 16; then an empty line.
void versionCommand(ShellCall& call);
/// "format A: [/N:09 /T:80] [/4] [/S] [/V:label]": a new FAT12 file system on the disk in
/// floppy drive A: or B:, of the drive's full capacity, 720 KB with /N:09 /T:80 (also
/// /N:15 /T:80 1.2 MB, /N:18 /T:80 1.44 MB), 360 KB with /4; /S puts the system files on
/// it. On the console, as a format command asks: insert the disk and press Enter, the
/// volume label (unless /V: gave it), the progress, the capacity, the system's and the
/// free bytes and the serial number, then whether to format another (J/N). Formats only
/// floppy drives.
void formatCommand(ShellCall& call);
/// "sort [/R] [/+n]": the lines of its input in the order of code page 437 text with
/// letters folded to one case (umlauts too), from column n on; /R backwards. Lines that
/// compare equal keep their order.
void sortCommand(ShellCall& call);

/// What the commands share: a volume's serial number as DOS shows it ("4718-0A09"), and
/// the call's arguments that are not switches (unquoted "/..."), joined by blanks.
std::string serialNumberText(std::uint32_t serial);
/// The call's arguments that are not switches (unquoted "/..."), joined by blanks.
std::string argumentsWithoutSwitches(const ShellCall& call);

/// @}
}  // namespace torvane::console
