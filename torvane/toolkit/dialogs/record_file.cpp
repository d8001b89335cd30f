#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/toolkit/dialogs/record_file_internal.hpp"

namespace torvane::toolkit {

namespace {
// Runs `step` under the caller's own error handling and tells whether it was carried out:
// false when a handler let a failing step return as if done. The handler installed here
// hands every error on to the next one out, which decides as if this one were not there,
// and only notes a ResumeNext.
template <class Step>
bool carriedOut(Step&& step) {
  bool resumed = false;
  console::ErrorScope watch([&resumed] {
    if (console::raiseError(console::errorNumber())) return console::Resolution::Retry;
    resumed = true;
    return console::Resolution::ResumeNext;
  });
  step();
  return !resumed;
}
}  // namespace

RecordFile::RecordFile(const std::string& name, int number, int recordBytes)
    : number_(number), recordBytes_(recordBytes) {
  open_ =
      carriedOut([&] { console::openFile(name, console::FileMode::Random, number, recordBytes); });
}

RecordFile::~RecordFile() {
  if (!open_) return;
  // Something left the operation before close(); nothing may be thrown from here.
  console::ErrorScope letPass([] { return console::Resolution::ResumeNext; });
  console::closeFile(number_);
}

std::int64_t RecordFile::records() {
  if (!open_) return 0;
  return console::fileLength(number_) / recordBytes_;
}

std::string RecordFile::read(std::int64_t n) {
  std::string bytes;
  if (!open_) return std::string(static_cast<std::size_t>(recordBytes_), '\0');
  console::getRecord(number_, n, bytes);
  return bytes;
}

void RecordFile::close() {
  if (!open_) return;
  open_ = false;
  console::closeFile(number_);
}

}  // namespace torvane::toolkit
