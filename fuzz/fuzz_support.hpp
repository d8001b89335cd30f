#pragma once
// What the fuzz targets share: a check that aborts (so that libFuzzer keeps the input), a
// scratch directory that is the current directory for the whole run, and a run of code on
// a fresh headless machine whose run-time errors leave it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "torvane/console/errors.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

// A directory of its own in memory (/dev/shm, else /tmp), made the current directory on
// first use and removed when the run ends.
class Scratch {
 public:
  static Scratch& get() {
    static Scratch s;
    return s;
  }
  const std::filesystem::path& path() const { return path_; }
  // Removes everything in the directory.
  void clear() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) {
      std::filesystem::remove_all(e.path(), ec);
    }
  }

 private:
  Scratch() {
    char shm[] = "/dev/shm/torvane-fuzz-XXXXXX";
    char tmp[] = "/tmp/torvane-fuzz-XXXXXX";
    char* name = mkdtemp(shm);
    if (name == nullptr) name = mkdtemp(tmp);
    if (name == nullptr || chdir(name) != 0) std::abort();
    path_ = name;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

// Runs `body` on a fresh headless machine with `script` as its input: a run-time error
// leaves the body, and so does the script running out or the program ending. A program
// that keeps waiting on deadlines alone (a screen saver) counts as done after a second.
inline void onMachine(const std::function<void(platform::Headless&)>& script,
                      const std::function<void()>& body) {
  platform::HeadlessOptions options;
  options.idleLimitSeconds = 1.0;
  platform::Headless pc(options);
  if (script) script(pc);
  try {
    console::ErrorScope scope([] { return console::Resolution::Leave; });
    scope.run(body);
  } catch (const platform::ScriptEnded&) {
  } catch (const console::ProgramEnd&) {
  }
}

}  // namespace torvane::fuzz
