#pragma once
// A data file of fixed-length records, open under a reserved file number for the length of
// one operation.
#include <cstdint>
#include <string>

namespace torvane::toolkit {

class RecordFile {
 public:
  // Opens `name` in random-access mode as file `number` (a missing file is created empty).
  // A failing open is raised to the caller's handler as usual; when the handler lets it
  // pass (ResumeNext), the object stands for an empty file: nothing is read, and the number,
  // which may belong to another file, is never touched.
  RecordFile(const std::string& name, int number, int recordBytes);
  // Closes the file if close() was not reached, as when a run-time error, a Leave or a
  // program end leaves the operation, so that the number is free for the next call. The
  // file was only read, so a failing close loses nothing; it is not raised from here,
  // where the error that left the operation is the one that counts.
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The number of whole records: the file length divided by the record length.
  std::int64_t records();
  // Record n (from 1); bytes past the end of the file read as NUL.
  std::string read(std::int64_t n);
  // Closes the file; a failing close is raised to the caller's handler.
  void close();

 private:
  int number_;
  int recordBytes_;
  bool open_ = false;
};

}  // namespace torvane::toolkit
