/*
 * Checks a seeded random generator for repeatability, bounds and even spread. Exact words are
 * pinned for known seeds, and equal seeds must stay in step across raw, integer and float draws.
 * Integer ranges leave out the upper bound, while float ranges allow both ends. The seeds are
 * fixed, so even the statistical checks give the same result on each run.
 */
#include "platform/core/Random.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace kc {
namespace {

TEST(Random, PinnedSequencePerSeed) {
  // xoshiro128** seeded through SplitMix64; these words must never change, saved
  // scenes and tests replay them.
  struct Case {
    uint64_t seed;
    uint32_t words[5];
  };
  const Case cases[] = {
      {0, {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405, 0x5c95a8da}},
      {42, {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6, 0xa66be2a9}},
  };
  for (const auto& c : cases) {
    Random r(c.seed);
    for (uint32_t w : c.words) EXPECT_EQ(r.NextU32(), w) << "seed " << c.seed;
  }
  // A generator built without a seed also starts from a fixed state, so its first word can be
  // pinned.
  Random byDefault;
  EXPECT_EQ(byDefault.NextU32(), 0xc36547efu);
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234), b(1234), c(1235);
  std::vector<uint32_t> first;
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = a.NextU32();
    first.push_back(x);
    EXPECT_EQ(x, b.NextU32());
    // Collected over all 100 draws, since two different seeds may agree on a single word.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  a.Seed(1234);  // reseeding restarts
  for (uint32_t x : first) EXPECT_EQ(a.NextU32(), x);
  Random m(5), n(5);
  EXPECT_EQ(m.Range(0, 999), n.Range(0, 999));
  EXPECT_EQ(m.Range(0.0f, 1.0f), n.Range(0.0f, 1.0f));
}

// INT_MIN to INT_MAX spans more than an int can hold, so the width has to be computed without
// signed overflow. The range 10 to 11 can only give 10, and an empty or reversed range returns its
// first argument.
TEST(Random, IntRangeExcludesTheUpperBound) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {{0, 3}, {-5, 5}, {0, 999}, {10, 11}, {INT_MIN, INT_MAX}, {-3, -1}};
  Random r(9);
  for (const auto& c : cases) {
    for (int i = 0; i < 5000; ++i) {
      const int x = r.Range(c.lo, c.hi);
      ASSERT_GE(x, c.lo);
      ASSERT_LT(x, c.hi);
    }
  }
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, -2), 4);
}

// Each of the six buckets expects 10000 hits with a standard deviation near 91, so the margin of
// 500 is wide for an even generator but catches a clear bias.
TEST(Random, IntRangeIsUniform) {
  Random r(3);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[r.Range(0, 6)];
  for (int c : counts) {
    EXPECT_GT(c, 9500);
    EXPECT_LT(c, 10500);
  }
  // Both ends of a small range come up.
  bool seen[3] = {};
  // Adding 1 maps the results -1, 0 and 1 to array slots 0 to 2.
  for (int i = 0; i < 200; ++i) seen[r.Range(-1, 2) + 1] = true;
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(11);
  double sum = 0;
  // Starts inverted, so the first draws replace both limits.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float g = r.Range(0.4f, 1.0f);
    ASSERT_GE(g, 0.4f);
    ASSERT_LE(g, 1.0f);
    // Reversed float bounds still draw from the interval between them, unlike reversed integer
    // bounds.
    const float rev = r.Range(5.0f, -5.0f);
    ASSERT_GE(rev, -5.0f);
    ASSERT_LE(rev, 5.0f);
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace kc
