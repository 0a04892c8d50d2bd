/*
 * Pins the scalar, index, colour and smoothing helpers, mostly at their edges: zero ranges,
 * negative indices, integer limits, zero time and long frames. Pure helpers are checked by tables
 * of input and result. The smoothing tests are different because each call reads and updates a
 * velocity owned by the caller, so they run loops that feed position and velocity back in. Scalar
 * and vector smoothing are held to the same behaviour.
 */
#include "platform/core/MathUtil.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kc {
namespace {

// Passed as the maximum speed where a smoothing test wants no speed limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Approximately, Table) {
  struct Case {
    float a, b;
    bool equal;
  };
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0f + 1e-7f, true},
      {1.0f, 1.00001f, false},
      {0.0f, 0.0f, true},
      {-0.0f, 0.0f, true},
      {0.0f, 1e-45f, true},   // below 8 x the smallest float
      {0.0f, 1e-43f, false},  // above it
      {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false},
      {100.0f, 100.00005f, true},
      {-1.0f, 1.0f, false},
      {0.3f, 0.1f + 0.2f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // Swapping the operands must not change the answer.
    EXPECT_EQ(Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(ScalarHelpers, Table) {
  EXPECT_EQ(Clamp(5, 0, 1), 1);
  EXPECT_EQ(Clamp(-5, 0, 1), 0);
  EXPECT_EQ(ClampInt(7, 0, 3), 3);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Lerp(2, 4, 0.5f), 3);
  EXPECT_EQ(Lerp(2, 4, 2.0f), 4);
  EXPECT_EQ(Lerp(2, 4, -1.0f), 2);
  EXPECT_EQ(LerpUnclamped(2, 4, 2.0f), 6);
  EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(InverseLerp(2, 4, 10), 1);
  // A range of no width gives 0 instead of dividing by zero.
  EXPECT_EQ(InverseLerp(3, 3, 3), 0);
  EXPECT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(MoveTowards(0, 10, 30), 10);
  EXPECT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(MoveTowards(0, 10, -3), -3);  // a negative step moves away
  EXPECT_FLOAT_EQ(Repeat(7.5f, 3), 1.5f);
  // Negative input wraps upwards into the range, where a plain fmod would return -1.
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_EQ(Repeat(1, 0), 0);
  EXPECT_FLOAT_EQ(PingPong(1.5f, 2), 1.5f);
  // The value climbs to 2 and comes back by 1; at 4 it is at the start again.
  EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(PingPong(4, 2), 0);
  // The signed short way round: from 350 up to 10 is +20, and the reverse is -20. An exact half
  // turn is reported as +180.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(DeltaAngle(0, 720 + 90), 90);
  // Alpha is interpolated like the other channels, here from the opaque 1 of black to 0.
  const Color c = Lerp(Color::Black(), Color(1, 0.5f, 0, 0), 0.5f);
  EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6));
  // The target is 5 away, so a step of 2.5 covers half of each component. A step of exactly 5
  // lands on the target.
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
}

// The C++ remainder keeps the sign of the dividend, so a negative one needs the count added: -5 of
// 4 leaves -1, which becomes 3. INT_MIN of 3 leaves -2 and becomes 1. A count of zero or less must
// be handled before the remainder is taken.
TEST(WrapIndex, NegativeIndicesCountFromTheEndAndAnEmptyListGivesZero) {
  struct Case {
    int i, count, wrapped;
  };
  const Case cases[] = {
      {0, 4, 0},   {3, 4, 3},   {4, 4, 0},   {9, 4, 1},    {-1, 4, 3},         {-4, 4, 0},
      {-5, 4, 3},  {-9, 4, 3},  {0, 1, 0},   {-7, 1, 0},   {5, 0, 0},          {-5, 0, 0},
      {0, -3, 0},  {INT_MIN, 4, 0},          {INT_MAX, 4, 3}, {INT_MIN, 3, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapIndex(c.i, c.count), c.wrapped) << c.i << " of " << c.count;
}

// An index outside the list is not wrapped; the direction alone picks the first or last entry. The
// INT_MAX and INT_MIN rows matter because adding the step before testing the range could overflow.
TEST(StepIndex, BrowsesRoundBothEndsAndRestartsFromOutside) {
  struct Case {
    int i, step, count, result;
  };
  const Case cases[] = {
      {0, 1, 4, 1},   {3, 1, 4, 0},   {0, -1, 4, 3},  {2, -1, 4, 1},  // inside, round both ends
      {0, 1, 1, 0},   {0, -1, 1, 0},                                  // a list of one stays
      {-1, 1, 4, 0},  {-3, 1, 4, 0},  {4, 1, 4, 0},   {9, 1, 4, 0},   // outside: forward starts first
      {-3, -1, 4, 3}, {4, -1, 4, 3},  {9, -1, 4, 3},                  // back starts last
      {INT_MIN, 1, 4, 0}, {INT_MAX, -1, 4, 3}, {INT_MAX, 1, 4, 0},
      {0, 1, 0, 0},   {-2, -1, 0, 0}, {3, 1, -1, 0},                  // an empty list gives 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepIndex(c.i, c.step, c.count), c.result) << c.i << " by " << c.step << " of " << c.count;
}

// Bytes are divided by 255, so 51 becomes 0.2, and alpha defaults to opaque. Dividing a colour
// scales its alpha as well. White giving a grey of 1 means the channel weights add up to 1.
TEST(ColorOps, Table) {
  EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f) / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(Color::Red().WithAlpha(0.5f), Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(Color::White().Grayscale(), 1.0f);
  EXPECT_EQ(Color::Black().Grayscale(), 0.0f);
}

TEST(SmoothDamp, MatchesTheEngineStep) {
  // One 0.1 s step from rest, smoothing time 1: the engine's figures.
  float v = 0;
  // The velocity argument is both input and output: it starts at rest and returns the speed that
  // the next step would continue from.
  const float x = SmoothDamp(0, 1, v, 1, kInf, 0.1f);
  EXPECT_NEAR(x, 0.0172641f, 1e-6f);
  EXPECT_NEAR(v, 0.327579f, 1e-5f);
}

// Runs each case for twelve smoothing times plus one second, so the row with zero smoothing time
// still gets about fifty steps.
TEST(SmoothDamp, ConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime, dt;
  };
  const Case cases[] = {
      {0, 10, 0.3f, 1 / 60.0f}, {0, 10, 1.0f, 0.1f},  {5, -5, 0.1f, 0.05f},
      {0, 1, 2.0f, 0.5f},       {0, 1, 0.0f, 0.02f},  // smoothing time floored, not zero
      {100, 100.5f, 0.5f, 1 / 30.0f}, {0, 10, 0.05f, 1.0f},  // a long frame
  };
  for (const auto& c : cases) {
    float x = c.from, v = 0;
    // Multiplying by the direction of travel lets the same two inequalities serve rising and
    // falling cases.
    const float dir = c.to > c.from ? 1.0f : -1.0f;
    float prev = x;
    for (float t = 0; t < c.smoothTime * 12 + 1; t += c.dt) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, kInf, c.dt);
      ASSERT_LE((x - c.to) * dir, 0.0f) << "overshot: from " << c.from << " st " << c.smoothTime;
      ASSERT_GE((x - prev) * dir, 0.0f) << "went back";
      prev = x;
    }
    // The tolerance is a thousandth of the distance travelled, so the 100 to 100.5 case is held as
    // strictly as the 0 to 10 ones.
    EXPECT_NEAR(x, c.to, 1e-3f * std::fabs(c.to - c.from)) << "from " << c.from;
  }
}

// A step that would pass the target lands on it exactly and clears the velocity; leftover speed
// would push the next step beyond it.
TEST(SmoothDamp, StopsAtTargetInsteadOfPassingIt) {
  float v = 100;  // rushing towards the target
  EXPECT_EQ(SmoothDamp(0, 1, v, 0.5f, kInf, 0.1f), 1.0f);
  EXPECT_EQ(v, 0.0f);
  Vec3 vv(100, 0, 0);
  EXPECT_EQ(SmoothDamp(Vec3(0), Vec3(1, 0, 0), vv, 0.5f, kInf, 0.1f), Vec3(1, 0, 0));
  EXPECT_EQ(vv, Vec3(0));
}

// Ten seconds at 2 units per second allow about 20 units. The lower bound leaves room for speeding
// up from rest.
TEST(SmoothDamp, MaxSpeedLimitsTravel) {
  float x = 0, v = 0;
  for (int i = 0; i < 500; ++i) x = SmoothDamp(x, 1000, v, 0.3f, 2.0f, 0.02f);  // 10 s
  EXPECT_GT(x, 18.0f);
  EXPECT_LT(x, 20.5f);
  Vec3 p(0), pv(0);
  const Vec3 target(600, 0, 800);  // 1000 away
  for (int i = 0; i < 500; ++i) p = SmoothDamp(p, target, pv, 0.3f, 2.0f, 0.02f);
  EXPECT_GT(glm::length(p), 18.0f);
  EXPECT_LT(glm::length(p), 20.5f);
  // The limit applies to the length of the motion, not to each axis; limiting x and z separately
  // would bend the path away from the 600 to 800 direction.
  EXPECT_NEAR(glm::dot(glm::normalize(p), glm::normalize(target)), 1.0f, 1e-5f);
}

// With motion on one axis only, the vector length equals that axis, so both versions must agree at
// each step and the idle axis must stay exactly 0.
TEST(SmoothDamp, VectorFollowsEachAxisLikeTheScalar) {
  Vec3 p(0), pv(0);
  float x = 0, xv = 0;
  for (int i = 0; i < 20; ++i) {
    p = SmoothDamp(p, Vec3(0, 0, 3), pv, 0.4f, kInf, 1 / 60.0f);
    x = SmoothDamp(x, 3, xv, 0.4f, kInf, 1 / 60.0f);
    EXPECT_NEAR(p.z, x, 1e-5f);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_NEAR(pv.z, xv, 1e-4f);
  }
}

// A zero time step returns the current position, on the target or away from it, and keeps the
// velocity. The speed of 3 therefore carries over into the next scalar call.
TEST(SmoothDamp, NoTimeMeansNoMove) {
  float v = 3;
  EXPECT_EQ(SmoothDamp(2, 2, v, 0.5f, kInf, 0), 2.0f);
  EXPECT_EQ(v, 3.0f);
  EXPECT_EQ(SmoothDamp(0, 5, v, 0.5f, kInf, 0), 0.0f);
  Vec3 vv(1, 2, 3);
  EXPECT_EQ(SmoothDamp(Vec3(1), Vec3(1), vv, 0.5f, kInf, 0), Vec3(1));
  EXPECT_EQ(vv, Vec3(1, 2, 3));
  // At rest on the target nothing turns into NaN.
  v = 0;
  EXPECT_EQ(SmoothDamp(4, 4, v, 0.5f, kInf, 0.02f), 4.0f);
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace kc
