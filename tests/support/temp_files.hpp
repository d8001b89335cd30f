#pragma once
// Real files for tests: a fresh directory per test (also as the current directory), whole-file reads and writes, and a
// file-size limit that makes writes fail (EFBIG) even for root, like a full disk.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace torvane::test_support {

namespace fs = std::filesystem;

// A directory under /tmp, removed with everything in it (read-only entries included). Its
// name is a valid 8.3 name, so that DOS programs see it as it is, not under a short alias
// whose number would follow the other test directories that come and go beside it.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/tvXXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    path_ = name;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A TempDir that is the process's current directory while it lives, for code that opens
// its data files from the current directory.
class TempWorkDir : public TempDir {
 public:
  TempWorkDir() : previous_(fs::current_path()) { fs::current_path(path()); }
  ~TempWorkDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
  }

 private:
  fs::path previous_;
};

inline std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeAll(const fs::path& p, const std::string& bytes = "") {
  std::ofstream(p, std::ios::binary) << bytes;
}

// While it lives, writing past `bytes` in any file fails with EFBIG (SIGXFSZ ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace torvane::test_support
