// The program's own pseudo-random generator: Knuth's subtractive method.
// Every random choice of the program is drawn from an instance of it.
#pragma once

#include <array>
#include <cstdint>

class CRandom {
 public:
  // Seeded from the calendar time in whole seconds.
  CRandom();
  explicit CRandom(std::int32_t seed);

  void Seed(std::int32_t seed);
  // 0..999999999.
  std::int32_t Next();
  // 0 up to 0.999999999; never 1.
  double Real();
  // Just above 0 up to 1 inclusive.
  double ComplementReal();
  // -1 up to just below 1.
  double SignedReal();
  // 0..n-1 for n of at least 1; 0 for n = 0.
  std::int32_t Int(std::int32_t n);
  // 0 or 1.
  std::int32_t Coin();
  // 0..n-1, biased toward 0 for k above 1 and toward n-1 for negative k.
  std::int32_t Skewed(std::int32_t n, std::int32_t k);

 private:
  static constexpr std::int32_t kModulus = 1000000000;
  static constexpr std::int32_t kSeedConstant = 161803398;

  std::int32_t inext = 0;
  std::int32_t inextp = 31;
  std::array<std::int32_t, 56> table{};  // entry 0 is never used
};
