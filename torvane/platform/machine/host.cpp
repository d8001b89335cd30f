#include "torvane/platform/machine/host.hpp"

#include <ctime>

namespace torvane::platform {

Instant Host::now() { return realNow(); }

std::int64_t realMonotonic_ms() {
  // The clock the C library reads in place (the same as steady_clock's), without a call
  // into the C++ library on the way of every key.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

Instant realNow() {
  Instant t;
  t.monotonic_ms = realMonotonic_ms();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The local time of day changes only with the second: the conversion, which is costly
  // next to the clocks, is made once per second (and per thread).
  thread_local std::time_t second = -1;
  thread_local double secondOfDay = 0;
  if (ts.tv_sec != second) {
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    second = ts.tv_sec;
    secondOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  }
  t.secondsSinceMidnight = secondOfDay + static_cast<double>(ts.tv_nsec / 10'000'000) / 100.0;
  return t;
}

}  // namespace torvane::platform
