#include "torvane/console/files.hpp"
#include "torvane/toolkit/dialogs/record_file_internal.hpp"

namespace torvane::toolkit {

RecordFile::RecordFile(const std::string& name, int number, int recordBytes)
    : number_(number), recordBytes_(recordBytes) {
  console::openFile(name, console::FileMode::Random, number, recordBytes);
}

RecordFile::~RecordFile() {
  if (!open_) return;
  try {
    console::closeFile(number_);
  } catch (...) {
    // Already unwinding from the error that left the operation; closing a file that was
    // only read has nothing to report.
  }
}

std::int64_t RecordFile::records() { return console::fileLength(number_) / recordBytes_; }

std::string RecordFile::read(std::int64_t n) {
  std::string bytes;
  console::getRecord(number_, n, bytes);
  return bytes;
}

void RecordFile::close() {
  open_ = false;
  console::closeFile(number_);
}

}  // namespace torvane::toolkit
