#pragma once
/// \file
/// \ingroup machine
/// A host file descriptor with one owner: closed when the owner goes away, handed on by
/// moving. close() reports what the host said; the destructor cannot and does not.
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// An owned descriptor (see above).
class UniqueFd {
 public:
  UniqueFd() = default;
  /// The owner of `fd` (-1: of none).
  explicit UniqueFd(int fd) : fd_(fd) {}
  /// Takes the descriptor of `o`, which owns none afterwards.
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  /// Closes its own descriptor, then takes that of `o`, which owns none afterwards.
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

  int get() const { return fd_; }                   ///< the descriptor; -1 when none
  explicit operator bool() const { return fd_ >= 0; }  ///< true while it owns one

  /// Closes the descriptor; the errno of a failed close, else 0. EINTR counts as closed:
  /// on Linux the descriptor is gone either way and must not be closed again.
  int close() {
    if (fd_ < 0) return 0;
    const int fd = std::exchange(fd_, -1);
    return (::close(fd) == 0 || errno == EINTR) ? 0 : errno;
  }
  void reset() { (void)close(); }  ///< closes the descriptor, ignoring what the host said

 private:
  int fd_ = -1;
};

/// @}
}  // namespace torvane::platform
