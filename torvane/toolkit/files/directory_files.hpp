#pragma once
/// \file
/// \ingroup listings
/// listDirectoryFiles and pickFile: a directory's files, from the command interpreter's
/// "dir" output, as short lines, and a file picked from them in the selection list.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::toolkit {
/// \addtogroup listings
/// @{

/// The file number the listing uses for its work file; the application leaves it alone.
inline constexpr std::int16_t kFileListFileNumber = 251;
/// The most files a listing holds.
inline constexpr int kMaxListedFiles = 250;
/// The count when the user stopped the listing with Ctrl+C.
inline constexpr std::int16_t kFilesStopped = -1;

/// Lists the files of `path` (as "dir" takes it, for example "C:\DATEN\") that match
/// `mask` (appended to the path; empty: every file): `files` is made indexes 0..250, all
/// empty, and files[1..count] get the first 22 characters of each file's line (name 1..8,
/// a blank, extension 10..12, size 13..22). Directories, empty files and the work file are
/// left out. More than 250 files: the first 250, after a message box that says so. The
/// path and mask reach the "dir" command as one quoted argument, so nothing in them can
/// act as syntax of the command line; one that holds a double quote lists nothing (count
/// 0). The listing is written into the work file "liste.msk" in the current directory
/// and removed afterwards; a name held by anything (a user's file, a directory, a link)
/// gets another free name (console/files.hpp createWorkFile). kFilesStopped (-1) when the
/// user stopped the listing with Ctrl+C. The cursor is hidden afterwards.
void listDirectoryFiles(const std::string& path, std::vector<std::string>& files,
                        std::int16_t& count, const std::string& mask);

/// Lists `name` (the directory, as for listDirectoryFiles) and lets the user pick a file
/// in the selection list (width 14, top row 4); `name` becomes the choice as name, "." and
/// extension ("A.TXT", "README."), or "." when the user cancels (or stops the listing with
/// Ctrl+C: then no list is shown and `count` is kFilesStopped).
void pickFile(std::string& name, std::vector<std::string>& files, std::int16_t& count,
              const std::string& mask);

/// @}
}  // namespace torvane::toolkit
