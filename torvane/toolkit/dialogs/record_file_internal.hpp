#pragma once
// A data file of fixed-length records, open under a reserved file number for the length of
// one operation.
#include <cstdint>
#include <string>

namespace torvane::toolkit {

class RecordFile {
 public:
  // Opens `name` in random-access mode as file `number` (a missing file is created empty).
  RecordFile(const std::string& name, int number, int recordBytes);
  // Closes the file if close() was not reached, as when a run-time error leaves the
  // operation, so that the number is free for the next call.
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The number of whole records: the file length divided by the record length.
  std::int64_t records();
  // Record n (from 1); bytes past the end of the file read as NUL.
  std::string read(std::int64_t n);
  void close();

 private:
  int number_;
  int recordBytes_;
  bool open_ = true;
};

}  // namespace torvane::toolkit
