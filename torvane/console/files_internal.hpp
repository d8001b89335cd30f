#pragma once
// The host side of files.cpp, shared with the command interpreter's redirections so that
// both open host files the same safe way.
#include <cstdint>
#include <string>
#include <string_view>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"

namespace torvane::console::detail {

// Runs `step` until it returns 0, raising each error number it returns. True when it
// succeeded, false when the handler let the operation return as if done.
template <class Step>
bool attempt(Step&& step) {
  for (;;) {
    const int e = step();
    if (e == 0) return true;
    if (!raiseError(e)) return false;
  }
}

struct HostFile {
  int fd = -1;
  bool created = false;  // the name did not exist before
  int writeError = 0;    // Random/Binary opened for reading only: what a write raises
  std::int64_t size = 0;
  std::string hostPath;
};

// Opens `name` for `mode` as openFile does: only a regular file (or a link to one), looked
// at before it is opened and again after, opened without blocking and without becoming a
// controlling terminal, not inherited by child processes; Output empties it. Returns 0, or
// the run-time error number with nothing left open. Without `create`, a missing file is 53
// in every mode. A name that comes to name another file between the look and the open is
// 75.
int openHostFile(const std::string& name, FileMode mode, HostFile& out, bool create = true);

// Writes bytes[done..] at offset0 (negative: at the descriptor's position), advancing
// `done`, so that a retry after a partial write goes on where it stopped. 0 or the error.
int writeHostBytes(int fd, std::string_view bytes, std::int64_t offset0, std::size_t& done);

// Appends everything from the descriptor's position to its end to `out`. 0 or the error.
int readHostBytes(int fd, std::string& out);

// fsync, retried on EINTR. 0 or the error.
int syncHostFile(int fd);

}  // namespace torvane::console::detail
