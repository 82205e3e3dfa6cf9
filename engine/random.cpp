#include "engine/random.h"

#include <cstdlib>

#include "platform/platform.h"

CRandom::CRandom() { Seed(static_cast<std::int32_t>(platform::CalendarSeconds())); }

CRandom::CRandom(std::int32_t seed) { Seed(seed); }

void CRandom::Seed(std::int32_t seed) {
  // The absolute value is taken in 64 bits so that the most negative seed is defined.
  std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(seed));
  // Calendar-time seeds exceed the seed constant: the difference is reduced and
  // lifted into range rather than replaced by its absolute value.
  std::int64_t mj = (kSeedConstant - magnitude) % kModulus;
  if (mj < 0) mj += kModulus;
  table[55] = static_cast<std::int32_t>(mj);

  std::int32_t mk = 1;
  std::int32_t current = table[55];
  for (int i = 1; i <= 54; ++i) {
    int ii = (21 * i) % 55;
    table[ii] = mk;
    mk = current - mk;
    if (mk < 0) mk += kModulus;
    current = table[ii];
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i <= 55; ++i) {
      table[i] -= table[1 + (i + 30) % 55];
      if (table[i] < 0) table[i] += kModulus;
    }
  }
  inext = 0;
  inextp = 31;
}

std::int32_t CRandom::Next() {
  if (++inext == 56) inext = 1;
  if (++inextp == 56) inextp = 1;
  std::int32_t mj = table[inext] - table[inextp];
  if (mj < 0) mj += kModulus;
  table[inext] = mj;
  return mj;
}

double CRandom::Real() { return Next() * 0.000000001; }

double CRandom::ComplementReal() { return 1.0 - Real(); }

double CRandom::SignedReal() { return 2.0 * Real() - 1.0; }

std::int32_t CRandom::Int(std::int32_t n) { return static_cast<std::int32_t>(Real() * n); }

std::int32_t CRandom::Coin() { return Int(2); }

std::int32_t CRandom::Skewed(std::int32_t n, std::int32_t k) {
  if (k == 0) k = 1;
  std::int32_t c = Int(n);
  std::int64_t repeats = std::llabs(static_cast<std::int64_t>(k)) - 1;
  for (std::int64_t i = 0; i < repeats; ++i) c = Int(c + 1);
  return k >= 0 ? c : n - 1 - c;
}
