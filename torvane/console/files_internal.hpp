#pragma once
// The side of files.cpp that the command interpreter's redirections share, so that both
// open files the same safe way, through DOS (dos_calls_internal.hpp).
#include <cstdint>
#include <string>

#include "torvane/console/dos_calls_internal.hpp"
#include "torvane/console/errors.hpp"
#include "torvane/console/files.hpp"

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
  DosFile file;
  bool created = false;           // the name did not exist before
  RunError writeError{};          // Random/Binary opened for reading only: what a write raises
  std::int64_t lengthBefore = 0;  // Append: its length when it was opened, where writing starts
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

// Opens `name` for `mode` as openFile does, through DOS on the current machine: only a
// regular file (or a link to one), and the file DOS looked at (dos_files.cpp); Output
// empties it. Without `create` a name that names no file is 53 in every mode. A Random or
// Binary file that refuses writing opens for reading, and `writeError` says why. Returns
// None, or the error with nothing left open.
RunError openNamedFile(const std::string& name, FileMode mode, NamedFile& out,
                       OpenRules rules = {});

}  // namespace torvane::console::detail
