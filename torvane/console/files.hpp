#pragma once
/// \file
/// \ingroup files
/// Numbered files 1..255, drives and directories. Names are code page 437, relative to the
/// current drive and directory; DOS names ("c:\games\q.sav") and host names ("/home/me/q.sav",
/// "~/q.sav", "saves/q.sav") both work (see platform/dos/drives.hpp).
///
/// Every failure is a numbered run-time error raised through raiseError (errors.hpp): Retry
/// runs the operation again, ResumeNext makes it return as if done (with the value given
/// below), Leave unwinds. Numbers: 5 bad argument, 52 bad file number (outside 1..255, or
/// not open), 53 no such file, 54 bad mode for the operation, 55 number already open,
/// 57 I/O error, 59 record longer than the record length, 61 disk full, 62 input past end,
/// 63 record number or byte position below 1, 64 bad file name, 68 device unavailable,
/// 70 write-protected, 71 drive not ready, 75 access refused or not a regular file,
/// 76 no such directory. Host failures become DOS error codes in platform/dos/dos_errors.hpp, and those these numbers (runErrorFromDos).
///
/// The files are a DOS program's runtime: every open, read, write, seek, commit, close and
/// delete is a call of interrupt 21h (platform/dos/dos_files.cpp, dos_file_names.cpp), as is
/// a drive change, so that a hook on 21h sees each of them, and an error it answers with is
/// raised as DOS's own. Names go to DOS as they are: one holding a NUL is 64. Positions past
/// 4 GiB work (DOS's 64-bit seek).
///
/// Only regular files (or symbolic links to them) open: a directory, FIFO, socket or device
/// is 75 and is never opened in a way that could block or wake a device. Writes go straight
/// to the host; closing a file that was written also makes it durable (fsync), and a failure
/// there is raised, so that no caller reports success for data that did not reach the disk
/// (work files, below, excepted).
/// Host descriptors are not inherited by child processes.
#include <cstdint>
#include <string>

namespace torvane::console {
/// \addtogroup files
/// @{

/// How a file is opened.
enum class FileMode {
  Input,   ///< read lines and items; the file must exist
  Output,  ///< write lines; created, or emptied when it exists
  Append,  ///< write lines at the end; created when missing
  Random,  ///< records of recordLength bytes, numbered from 1; created when missing
  Binary,  ///< bytes at positions from 1; created when missing
};

/// The record length that stands for "default": 128 bytes for Random, unused otherwise.
inline constexpr int kDefaultRecordLength = 0;
inline constexpr int kRandomDefaultRecordLength = 128;  ///< the default's length for Random

/// Opens `name` as file `number`. Random and Binary files open for reading and writing; a
/// file that refuses writing opens for reading only, and its first write raises the reason
/// (75, 70). A negative record length is 5.
void openFile(const std::string& name, FileMode mode, int number,
              int recordLength = kDefaultRecordLength);
/// As openFile, but never creates a file: a name that names none (a dangling link, too) is
/// 53 in every mode, and so one open is both the check and the access.
void openExistingFile(const std::string& name, FileMode mode, int number,
                      int recordLength = kDefaultRecordLength);
/// Closes file `number`, flushing and syncing it when it was written; a number that is not
/// open is left alone. The number is free afterwards even when the sync failed and the
/// handler resumed.
void closeFile(int number);
/// Closes every open file, each as closeFile does.
void closeAll();

/// Random: record n (from 1) into `buffer`, resized to the record length. Binary: the next
/// buffer.size() bytes from byte position n (from 1). Bytes past the end of the file read as
/// NUL. Other modes: 54.
void getRecord(int number, std::int64_t n, std::string& buffer);
/// Binary: the bytes at byte position `position` (from 1); writing past the end lengthens
/// the file (a gap reads as NUL). Random: the bytes at the start of record `position`
/// (at most the record length, else 59; a shorter record leaves the rest of the record
/// as it was). Other modes: 54.
void putRecord(int number, std::int64_t position, const std::string& bytes);

/// Input: the next line without its line end (CR LF or LF); the last line may lack one.
/// No data left: 62. On ResumeNext: "".
std::string readLine(int number);
/// Input: the next item: leading blanks skipped, it ends at a comma or a line end, which is
/// consumed; an empty line is an empty item. No data left: 62. On ResumeNext: "".
std::string readItem(int number);
/// Output, Append: the text and CR LF.
void writeLine(int number, const std::string& text);

/// Input: true when no data is left. Random, Binary: true when the last getRecord could not
/// fill its buffer (before any: when the file is empty). Output, Append: 54. On ResumeNext
/// after a failure: true, so that a reading loop ends.
bool endOfFile(int number);
/// The file's length in bytes. On ResumeNext: 0.
std::int64_t fileLength(int number);

/// Deletes every regular file that matches the pattern (* and ? in the last component, as a
/// DOS directory search matches them; hidden and system files are not matched). No match:
/// 53; a read-only file: 75 (it and the files after it stay).
void deleteFiles(const std::string& pattern);

/// Work files: the short-lived files that the toolkit's own operations write and read back
/// (listings, probes). They never replace, follow or reach through anything of the user's,
/// and are not made durable: nothing of value is lost with them in a crash.
///
/// Makes a new, empty work file in directory `dir` ("" for the current one, "\" for the
/// current drive's root, "A:\", ...) and returns its name: `base.ext` (ext may be empty),
/// or the first of base1.ext, base2.ext, ... (base shortened to stay an 8.3 name) when
/// anything holds the name already (a file, a directory, a link, even one that leads
/// nowhere). Raises what stops it as openFile does (70 write-protected, 71 not ready, 75
/// refused, 61 disk full, 76 no such directory, ...); on ResumeNext returns the first name.
std::string createWorkFile(const std::string& dir, const std::string& base,
                           const std::string& ext);
/// Opens a work file as openFile does, except that a name that is a symbolic link is
/// refused (75), and that closing it does not sync it.
void openWorkFile(const std::string& name, FileMode mode, int number);
/// Removes work file `name` when it is a regular file and not a link; anything else there
/// is left alone. Raises nothing.
void removeWorkFile(const std::string& name);

/// True when `name` names a file or a directory that is there. Raises nothing: a name that
/// cannot be reached (a drive that is not ready, a bad name) is not there.
bool fileExists(const std::string& name);

/// Selects the drive named by the first letter of `text` (either case); empty text does
/// nothing. Not a letter: 5; a drive that is not there: 68.
void changeDrive(const std::string& text);
/// Changes the current directory of the drive the path lies on. 76 when it is no directory.
void changeDirectory(const std::string& path);
/// Drive letter, colon and full path of the current directory, DOS style ("C:\GAMES\TQ").
std::string currentDirectory();

/// @}
}  // namespace torvane::console
