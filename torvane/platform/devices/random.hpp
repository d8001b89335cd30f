#pragma once
// The machine's seedable source of uniform random numbers in [0, 1).
#include <cstdint>
#include <random>

namespace torvane::platform {

class Random {
 public:
  void seed(std::uint32_t s) { engine_.seed(s); }
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{327680u};
};

}  // namespace torvane::platform
