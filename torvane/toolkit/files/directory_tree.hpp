#pragma once
/// \file
/// \ingroup listings
/// listDirectoryTree: every directory of a drive, from the command interpreter's "tree"
/// output, as paths and as the lines of the tree drawing.
#include <cstdint>
#include <string>

#include "torvane/toolkit/files/string_table.hpp"

namespace torvane::toolkit {
/// \addtogroup listings
/// @{

/// The file number the listing uses for its work files; the application leaves it alone.
inline constexpr std::int16_t kTreeFileNumber = 250;
/// The most directories a listing holds.
inline constexpr int kTreeRows = 250;
/// The count when the user stopped the listing with Ctrl+C.
inline constexpr std::int16_t kTreeStopped = 999;

/// Fills `table` (made rows 0..250 by columns 0..6, all empty) with the directories of
/// `drive` ("A", "a:", or a longer text of which the first two characters count): column
/// 1 of row r the full path of the r-th directory in listing order ("\SPIELE\SAVES"),
/// column 2 its line of the tree drawing; row 1 holds the drive ("C:") in both. `count`
/// is the number of rows filled, or, when the drive cannot be listed, the error number +
/// 899: 970 not ready, 969 write-protected, 956 unreadable, 967 not there (or `drive` names
/// no drive), 974 its root refuses the work files (not writable by the user), 960 its disk
/// is full, 975 its root is gone, 952 a work file was taken away meanwhile; kTreeStopped (999) when the user stopped it with Ctrl+C.
/// Shows the banner " Lese Verzeichnisstruktur... " meanwhile, and below it the count of
/// the directories listed when that takes longer than half a second; the screen, the
/// current drive and directory are as before afterwards, the pointer is shown and the
/// cursor hidden.
///
/// The listing is the "tree" command's (console/shell_commands.hpp), written into the work
/// file "liste.lst" in the drive's root and removed afterwards. Its work files (the probe
/// "test", "liste.lst", "version.lst") are made new there (console/files.hpp
/// createWorkFile): a name held by anything, a user's file, a directory or a link, gets
/// another free name, and none of them is ever followed. The DOS version decides the form
/// read: from 4 on the line drawings, below 4 the "Suchweg:" blocks (column 2 then holds
/// the path too, and no drive row). A directory more than 6 levels deep is kept as its raw
/// tree line. More than 250 directories: the banner "Mehr als 250 Verzeichnisse schaff'
/// ich nicht!" says so and the first 250 are kept.
void listDirectoryTree(StringTable& table, const std::string& drive, std::int16_t& count);

/// @}
}  // namespace torvane::toolkit
