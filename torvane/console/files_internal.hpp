#pragma once
// The side of files.cpp that the command interpreter's redirections share, so that both
// open files the same safe way.
#include <cstdint>
#include <string>

#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"
#include "torvane/platform/dos/file_system.hpp"

namespace torvane::console::detail {

// Runs `step` until it returns None, raising each error it returns. True when it
// succeeded, false when the handler let the operation return as if done.
template <class Step>
bool attempt(Step&& step) {
  for (;;) {
    const RunError e = step();
    if (!failed(e)) return true;
    if (!raiseError(e)) return false;
  }
}

struct NamedFile {
  platform::FileHandle file;
  bool created = false;          // the name did not exist before
  RunError writeError{};         // Random/Binary opened for reading only: what a write raises
  platform::FileSystem* fs = nullptr;  // where the file lies
  std::string path;
  std::int64_t lengthBefore = 0;  // its length when it was opened
};

// How openNamedFile treats the name: `create` a missing file (Output, Append, Random,
// Binary); `noFollow`: a name that is a symbolic link is refused (75) rather than
// followed; `exclusive` (with create): the name must be free, anything there already is
// 58 (file exists), and no link is ever followed.
struct OpenRules {
  bool create = true;
  bool noFollow = false;
  bool exclusive = false;
};

// Opens `name` for `mode` as openFile does: only a regular file (or a link to one), looked
// at before it is opened and again after; Output empties it. Without `create` a name that
// names no file is 53 in every mode. A name that came to name another file between the
// look and the open is refused (75). Returns None, or the error with nothing left open.
RunError openNamedFile(const std::string& name, FileMode mode, NamedFile& out,
                       OpenRules rules = {});

}  // namespace torvane::console::detail
