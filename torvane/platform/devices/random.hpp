#pragma once
/// \file
/// \ingroup machine
/// The machine's seedable source of uniform random numbers in [0, 1).
#include <cstdint>
#include <random>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// A Mersenne twister with the seed 327680 until seeded again.
class Random {
 public:
  /// Starts the sequence again from seed `s`.
  void seed(std::uint32_t s) { engine_.seed(s); }
  /// The next number, uniform in [0, 1).
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{327680u};
};

/// @}
}  // namespace torvane::platform
