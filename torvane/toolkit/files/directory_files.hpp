#pragma once
// listDirectoryFiles and pickFile: a directory's files, from the command interpreter's
// "dir" output, as short lines, and a file picked from them in the selection list.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane::toolkit {

// The file number the listing uses for its work file; the application leaves it alone.
inline constexpr std::int16_t kFileListFileNumber = 251;
inline constexpr int kMaxListedFiles = 250;

// Lists the files of `path` (as "dir" takes it, for example "C:\DATEN\") that match
// `mask` (appended to the path; empty: every file): `files` is made indexes 0..250, all
// empty, and files[1..count] get the first 22 characters of each file's line (name 1..8,
// a blank, extension 10..12, size 13..22). Directories, empty files and the work file are
// left out. More than 250 files: the first 250, after a message box that says so. The
// listing is written into "liste.msk" in the current directory and removed afterwards; a
// "liste.msk" of the user's is never replaced (another free name is used then). The
// cursor is hidden afterwards.
void listDirectoryFiles(const std::string& path, std::vector<std::string>& files,
                        std::int16_t& count, const std::string& mask);

// Lists `name` (the directory, as for listDirectoryFiles) and lets the user pick a file
// in the selection list (width 14, top row 4); `name` becomes the choice as name, "." and
// extension ("A.TXT", "README."), or "." when the user cancels.
void pickFile(std::string& name, std::vector<std::string>& files, std::int16_t& count,
              const std::string& mask);

}  // namespace torvane::toolkit
