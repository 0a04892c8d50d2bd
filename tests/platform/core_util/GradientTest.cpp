/*
 * Checks two kinds of keyed data that are read at a time value: colour gradients and numeric
 * curves. Gradients keep colour and alpha in separate key lists, blend or step between keys, and
 * hold the end keys outside their range. Curves interpolate with tangents, and an infinite tangent
 * turns a segment into a step. Keys written out of order are sorted before evaluation, and
 * equality is checked on keys and, for gradients, the mode.
 */
#include "platform/core/Gradient.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kc {
namespace {

// Allows for float rounding in blended channels; cases that need no blending compare exactly
// instead.
void ExpectColorNear(const Color& a, const Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-6f);
  EXPECT_NEAR(a.g, b.g, 1e-6f);
  EXPECT_NEAR(a.b, b.b, 1e-6f);
  EXPECT_NEAR(a.a, b.a, 1e-6f);
}

// Returns a new gradient on each call, so a test can change its copy and still compare it with a
// fresh one.
Gradient RedToBlue() {
  Gradient g;
  g.colorKeys = {{0.0f, Color::Red()}, {1.0f, Color(0, 0, 1, 0.3f)}};  // key alpha ignored
  g.alphaKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  return g;
}

// At 0.25 red has fallen to 0.75, blue has risen to 0.25, and alpha, from its own list, is 0.75.
// Times -1 and 2 read the first and last keys.
TEST(Gradient, BlendMode) {
  const Gradient g = RedToBlue();
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},     {0.5f, {0.5f, 0, 0.5f, 0.5f}}, {0.25f, {0.75f, 0, 0.25f, 0.75f}},
      {1.0f, {0, 0, 1, 0}},     {-1.0f, {1, 0, 0, 1}},         {2.0f, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) ExpectColorNear(g.Evaluate(c.t), c.expected);
}

// Blending uses the position between the two surrounding keys: 0.4 is halfway from 0.2 to 0.6, so
// green to white gives 0.5 in red and blue. A single alpha key applies at every time.
TEST(Gradient, KeysInsideTheRangeHoldAtTheEnds) {
  Gradient g;
  g.colorKeys = {{0.2f, Color(0, 1, 0)}, {0.6f, Color(1, 1, 1)}, {0.8f, Color(0, 0, 0)}};
  g.alphaKeys = {{0.5f, 0.2f}};
  ExpectColorNear(g.Evaluate(0.0f), Color(0, 1, 0, 0.2f));
  ExpectColorNear(g.Evaluate(0.4f), Color(0.5f, 1, 0.5f, 0.2f));
  ExpectColorNear(g.Evaluate(0.7f), Color(0.5f, 0.5f, 0.5f, 0.2f));
  ExpectColorNear(g.Evaluate(1.0f), Color(0, 0, 0, 0.2f));
}

// A key's value covers the time up to and including the key. At 0.5 the colour is still green; at
// 0.51 it is already the blue of the key at 1.0, and alpha jumps to the 1.0 of the key at 0.75.
TEST(Gradient, FixedModeStepsToTheNextKey) {
  Gradient g;
  g.mode = Gradient::Mode::Fixed;
  g.colorKeys = {{0.25f, Color::Red()}, {0.5f, Color(0, 1, 0)}, {1.0f, Color(0, 0, 1)}};
  g.alphaKeys = {{0.5f, 0.5f}, {0.75f, 1.0f}};
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {0.1f, {1, 0, 0, 0.5f}},  {0.25f, {1, 0, 0, 0.5f}}, {0.3f, {0, 1, 0, 0.5f}},
      {0.5f, {0, 1, 0, 0.5f}},  {0.51f, {0, 0, 1, 1}},    {0.75f, {0, 0, 1, 1}},
      {1.5f, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) ExpectColorNear(g.Evaluate(c.t), c.expected);
}

// A missing list falls back on its own: no colour keys means white, no alpha keys means opaque.
TEST(Gradient, EmptyAndPartialKeySets) {
  Gradient g;
  EXPECT_EQ(g.Evaluate(0.5f), Color::White());
  g.alphaKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  ExpectColorNear(g.Evaluate(0.25f), Color(1, 1, 1, 0.25f));
  Gradient c;
  c.colorKeys = {{0.0f, Color::Black()}};
  EXPECT_EQ(c.Evaluate(0.9f), Color(0, 0, 0, 1));
  // NaN time reads the first key instead of walking off the list.
  ExpectColorNear(RedToBlue().Evaluate(std::numeric_limits<float>::quiet_NaN()), Color::Red());
}

// Equality follows the stored key order, so the reversed lists differ until Sort puts both in time
// order. The mode counts too, even when the keys match.
TEST(Gradient, SortAndEquality) {
  Gradient g;
  g.colorKeys = {{1.0f, Color(0, 0, 1, 0.3f)}, {0.0f, Color::Red()}};
  g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  EXPECT_FALSE(g == RedToBlue());
  g.Sort();
  EXPECT_TRUE(g == RedToBlue());
  ExpectColorNear(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
  Gradient fixed = RedToBlue();
  fixed.mode = Gradient::Mode::Fixed;
  EXPECT_FALSE(fixed == RedToBlue());
}

TEST(Curve, LinearAndEnds) {
  const Curve c = Curve::Linear(0, 0, 1, 10);
  struct Case {
    float t, v;
  };
  const Case cases[] = {{0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {-3, 0}, {4, 10}};
  for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << k.t;
  // Reversed times still make a rising-in-time curve.
  const Curve r = Curve::Linear(2, 8, 1, 4);
  // The keys end up as 4 at time 1 and 8 at time 2, so halfway gives 6.
  EXPECT_NEAR(r.Evaluate(1.5f), 6, 1e-5f);
  // Equal times give one key.
  const Curve one = Curve::Linear(2, 5, 2, 7);
  // Stops the test here if the count is wrong, before the value checks that depend on a single
  // key.
  ASSERT_EQ(one.keys.size(), 1u);
  EXPECT_EQ(one.Evaluate(0), 5);
  EXPECT_EQ(one.Evaluate(9), 5);
  EXPECT_EQ(Curve().Evaluate(0.5f), 0);
}

// Key fields are time, value, in-tangent and out-tangent. Tangents are slopes per unit of time, so
// they are multiplied by the segment length. In the last row the segment is 2 long and read at its
// middle, where the in-tangent weight is 0.125 - 0.25 = -0.125; times 2 and slope 3 that gives
// -0.75.
TEST(Curve, HermiteUsesTangentsScaledBySegmentLength) {
  struct Case {
    std::vector<Keyframe> keys;
    float t, v;
  };
  const Case cases[] = {
      {{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},      // flat tangents: smoothstep
      {{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
      {{{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},     // steep start
      {{{0, 0, 1, 1}, {2, 2, 1, 1}}, 0.5f, 0.5f},      // slope 1 over 2 s stays a line
      {{{0, 0, 0, 1}, {2, 2, 1, 0}}, 1.5f, 1.5f},
      {{{0, 1, 0, 0}, {4, 1, 0, 0}}, 3.0f, 1.0f},      // flat
      {{{0, 0, 0, 0}, {2, 0, 3, 3}}, 1.0f, -0.75f},    // h11 * dt * inTangent
  };
  for (const auto& c : cases) {
    Curve curve;
    curve.keys = c.keys;
    EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-5f) << c.t;
  }
}

// A segment holds its left value if either adjoining tangent is infinite, and the new value starts
// exactly at the next key's time. Feeding infinity into the interpolation would not give a finite
// result.
TEST(Curve, InfiniteTangentSteps) {
  const float inf = std::numeric_limits<float>::infinity();
  Curve c;
  c.keys = {{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 3, inf, 0}};
  EXPECT_EQ(c.Evaluate(0.5f), 1);
  EXPECT_EQ(c.Evaluate(0.999f), 1);
  EXPECT_EQ(c.Evaluate(1.0f), 5);
  EXPECT_EQ(c.Evaluate(1.5f), 5);  // the next key's infinite in-tangent steps as well
  EXPECT_EQ(c.Evaluate(2.0f), 3);
}

// After sorting, time 1.5 lies halfway between 9 and 4 with flat tangents, giving 6.5. Changing
// one tangent in the copy is enough to break equality, and a NaN time reads the first key.
TEST(Curve, MiddleKeysSortAndEquality) {
  Curve c;
  c.keys = {{2, 4, 0, 0}, {0, 0, 0, 0}, {1, 9, 0, 0}};
  c.Sort();
  EXPECT_EQ(c.keys[0].time, 0);
  EXPECT_EQ(c.Evaluate(1.0f), 9);
  EXPECT_NEAR(c.Evaluate(1.5f), 6.5f, 1e-5f);
  Curve d = c;
  EXPECT_TRUE(c == d);
  d.keys[1].outTangent = 1;
  EXPECT_FALSE(c == d);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace kc
