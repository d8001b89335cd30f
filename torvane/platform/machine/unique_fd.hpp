#pragma once
// A host file descriptor with one owner: closed when the owner goes away, handed on by
// moving. close() reports what the host said; the destructor cannot and does not.
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace torvane::platform {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes the descriptor; the errno of a failed close, else 0. EINTR counts as closed:
  // on Linux the descriptor is gone either way and must not be closed again.
  int close() {
    if (fd_ < 0) return 0;
    const int fd = std::exchange(fd_, -1);
    return (::close(fd) == 0 || errno == EINTR) ? 0 : errno;
  }
  void reset() { (void)close(); }

 private:
  int fd_ = -1;
};

}  // namespace torvane::platform
