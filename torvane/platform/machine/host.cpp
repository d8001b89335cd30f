#include "torvane/platform/machine/host.hpp"

#include <chrono>
#include <ctime>

namespace torvane::platform {

Instant Host::now() { return realNow(); }

Instant realNow() {
  using namespace std::chrono;
  Instant t;
  t.monotonic_ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  t.secondsSinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           static_cast<double>(ts.tv_nsec / 10'000'000) / 100.0;
  return t;
}

}  // namespace torvane::platform
