#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/random.h"

namespace {
struct SeedVector {
  std::int32_t seed;
  std::array<std::int32_t, 5> first;
};

TEST(RandomTest, KnownSequences) {
  const SeedVector vectors[] = {
      {0, {533923850, 323008803, 401103978, 459259507, 390269598}},
      {12345, {860606660, 925464728, 418061483, 289637592, 142246568}},
  };
  for (const auto& v : vectors) {
    CRandom random(v.seed);
    for (std::int32_t expected : v.first) EXPECT_EQ(random.Next(), expected) << "seed " << v.seed;
  }
}

TEST(RandomTest, OppositeSeedsGiveTheSameSequence) {
  for (std::int32_t seed : {1, 12345, 161803398, 161803399, 1700000000}) {
    CRandom plus(seed), minus(-seed);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(plus.Next(), minus.Next()) << "seed " << seed;
  }
}

TEST(RandomTest, SeedsAboveTheConstantStayInRange) {
  // Calendar-time seeds are larger than the seed constant; the most negative
  // value has no positive counterpart in 32 bits.
  for (std::int32_t seed : {1700000000, std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<std::int32_t>::min()}) {
    CRandom random(seed);
    for (int i = 0; i < 1000; ++i) {
      std::int32_t n = random.Next();
      ASSERT_GE(n, 0);
      ASSERT_LT(n, 1000000000);
    }
  }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
  CRandom random(77);
  std::int32_t first = random.Next();
  random.Next();
  random.Seed(77);
  EXPECT_EQ(random.Next(), first);
}

TEST(RandomTest, RealAndIntStayBelowTheirBounds) {
  CRandom random(4242);
  for (int n = 1; n <= 1000; ++n) {
    for (int i = 0; i < 50; ++i) {
      double real = random.Real();
      ASSERT_GE(real, 0.0);
      ASSERT_LT(real, 1.0);
      std::int32_t value = random.Int(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
    }
  }
  EXPECT_EQ(random.Int(0), 0);
}

TEST(RandomTest, DerivedRealsFollowNext) {
  CRandom a(9), b(9);
  for (int i = 0; i < 100; ++i) {
    double next = b.Next() * 0.000000001;
    switch (i % 3) {
      case 0: EXPECT_DOUBLE_EQ(a.Real(), next); break;
      case 1: EXPECT_DOUBLE_EQ(a.ComplementReal(), 1.0 - next); break;
      default: EXPECT_DOUBLE_EQ(a.SignedReal(), 2.0 * next - 1.0); break;
    }
  }
}

TEST(RandomTest, IntTruncatesRealTimesN) {
  const std::int32_t bounds[] = {2, 3, 5, 7, 65, 236, 1000};
  CRandom a(17), b(17);
  for (int i = 0; i < 700; ++i) {
    const std::int32_t n = bounds[i % 7];
    const double scaled = b.Next() * 0.000000001 * n;
    EXPECT_EQ(a.Int(n), static_cast<std::int32_t>(std::floor(scaled))) << n << " " << scaled;
  }
  // Coin is Int(2): 0 below one half, 1 from it, never 2.
  CRandom c(23), d(23);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(c.Coin(), d.Next() * 0.000000001 < 0.5 ? 0 : 1);
}

TEST(RandomTest, CoinGivesBothSides) {
  CRandom random(3);
  int heads = 0;
  for (int i = 0; i < 10000; ++i) {
    std::int32_t c = random.Coin();
    ASSERT_TRUE(c == 0 || c == 1);
    heads += c;
  }
  EXPECT_NEAR(heads, 5000, 300);
}

TEST(RandomTest, SkewedWithZeroIsSkewedWithOne) {
  CRandom a(55), b(55);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(a.Skewed(17, 0), b.Skewed(17, 1));
}

TEST(RandomTest, SkewedOfOneIsAlwaysZero) {
  CRandom random(8);
  for (std::int32_t k : {-5, -1, 0, 1, 2, 7}) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(random.Skewed(1, k), 0) << "k " << k;
  }
}

TEST(RandomTest, SkewedLeansTheWayItsSignSays) {
  // n = 3, k = 2: 0 with chance 11/18, 1 with 5/18, 2 with 1/9; k = -2 mirrors it.
  const int draws = 90000;
  for (std::int32_t k : {2, -2}) {
    CRandom random(2024);
    std::array<int, 3> counts{};
    for (int i = 0; i < draws; ++i) ++counts[random.Skewed(3, k)];
    int low = k > 0 ? 0 : 2, high = k > 0 ? 2 : 0;
    EXPECT_NEAR(counts[low] / double(draws), 11.0 / 18, 0.01) << "k " << k;
    EXPECT_NEAR(counts[1] / double(draws), 5.0 / 18, 0.01) << "k " << k;
    EXPECT_NEAR(counts[high] / double(draws), 1.0 / 9, 0.01) << "k " << k;
  }
}
}  // namespace
