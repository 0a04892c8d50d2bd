#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Types.h"

namespace kc {
namespace {

void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation: q and -q are equal.
void ExpectSameRotation(const Quat& a, const Quat& b, float tol = 1e-5f) {
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, tol)
      << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << "," << b.x
      << "," << b.y << "," << b.z << ")";
}

TEST(Euler, SingleAxisDirections) {
  struct Case {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, kForward, kRight},       // yaw right turns +Z towards +X
      {{0, -90, 0}, kForward, -kRight},
      {{90, 0, 0}, kForward, -kUp},         // positive pitch looks down
      {{-90, 0, 0}, kForward, kUp},
      {{0, 0, 90}, kRight, kUp},            // positive roll lifts +X
      {{0, 180, 0}, kForward, -kForward},
      {{0, 0, 0}, Vec3(1, 2, 3), Vec3(1, 2, 3)},
  };
  for (const auto& c : cases) ExpectVecNear(EulerToQuat(c.euler) * c.in, c.out);
}

TEST(Euler, AppliesZThenXThenY) {
  // X first sends forward down, which the yaw then leaves alone; the other order would
  // give +X.
  ExpectVecNear(EulerToQuat({90, 90, 0}) * kForward, -kUp);
  // Z first sends up to -X; the yaw then turns -X to +Z.
  ExpectVecNear(EulerToQuat({0, 90, 90}) * kUp, kForward);
  // Z, then X: right -> up (roll), up -> forward (pitch).
  ExpectVecNear(EulerToQuat({90, 0, 90}) * kRight, kForward);
  const Vec3 e(30, 40, 50);
  const Quat manual = AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward);
  ExpectSameRotation(EulerToQuat(e), manual);
}

TEST(Euler, RoundTripsToEditorAngles) {
  const Vec3 cases[] = {
      {0, 0, 0},     {10, 20, 30},   {45, 0, 0},     {0, 270, 0},   {350, 10, 200},
      {80, 359, 1},  {300, 120, 60}, {0, 0, 180},    {89, 45, 45},  {271, 300, 359},
  };
  for (const Vec3& e : cases) {
    const Vec3 back = QuatToEuler(EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(DeltaAngle(back[i], e[i]), 0.0f, 1e-3f) << e.x << "," << e.y << "," << e.z;
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Negative and large inputs come back as the 0..360 equivalents.
  ExpectVecNear(QuatToEuler(EulerToQuat({-10, -20, 370})), {350, 340, 10}, 1e-3f);
}

TEST(Euler, AnyRotationSurvivesARoundTrip) {
  Random rng(7);
  for (int i = 0; i < 500; ++i) {
    const Vec3 axis(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
    const Quat q = AngleAxis(rng.Range(-360.0f, 360.0f), axis);
    ExpectSameRotation(EulerToQuat(QuatToEuler(q)), q, 1e-4f);
  }
  // Straight up and down: yaw and roll merge but the rotation is the same.
  for (const Vec3& e : {Vec3(90, 30, 20), Vec3(270, 30, 20), Vec3(90, 0, 45), Vec3(-90, 200, 10)}) {
    ExpectSameRotation(EulerToQuat(QuatToEuler(EulerToQuat(e))), EulerToQuat(e), 1e-4f);
  }
  // A scaled quaternion means the same rotation.
  ExpectVecNear(QuatToEuler(EulerToQuat({10, 20, 30}) * 3.0f), {10, 20, 30}, 1e-3f);
  ExpectVecNear(QuatToEuler(Quat(0, 0, 0, 0)), {0, 0, 0});
}

TEST(Slerp, InterpolatesAngleLinearly) {
  const Quat a = EulerToQuat({0, 0, 0});
  const Quat b = AngleAxis(120, kUp);
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    const Quat q = Slerp(a, b, t);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectSameRotation(q, AngleAxis(120 * t, kUp));
  }
  ExpectSameRotation(Slerp(a, b, -1.0f), a);  // clamped
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  ExpectSameRotation(SlerpUnclamped(a, AngleAxis(60, kUp), 2.0f), AngleAxis(120, kUp));
}

TEST(Slerp, TakesTheShortWayRound) {
  const Quat a(1, 0, 0, 0);
  const Quat b = -AngleAxis(90, kUp);  // same rotation written in the other hemisphere
  ExpectSameRotation(Slerp(a, b, 0.5f), AngleAxis(45, kUp));
  // 350 degrees from a is 10 degrees the other way.
  ExpectSameRotation(Slerp(a, AngleAxis(350, kUp), 0.5f), AngleAxis(-5, kUp));
}

TEST(Slerp, NearlyEqualRotationsStayFinite) {
  const Quat a = AngleAxis(10, kRight);
  const Quat b = AngleAxis(10.0001f, kRight);
  const Quat q = Slerp(a, b, 0.5f);
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
  ExpectSameRotation(q, a);
  ExpectSameRotation(Slerp(a, a, 0.3f), a);
}

TEST(Rotation, AngleAndRotateTowards) {
  const Quat id(1, 0, 0, 0);
  EXPECT_NEAR(Angle(id, AngleAxis(90, kRight)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(id, AngleAxis(270, kRight)), 90.0f, 1e-3f);
  EXPECT_EQ(Angle(AngleAxis(30, kUp), -AngleAxis(30, kUp)), 0.0f);
  const Quat to = AngleAxis(90, kUp);
  const Quat step = RotateTowards(id, to, 30);
  EXPECT_NEAR(Angle(id, step), 30.0f, 1e-3f);
  EXPECT_NEAR(Angle(step, to), 60.0f, 1e-3f);
  ExpectSameRotation(RotateTowards(id, to, 200), to);  // never past the target
  ExpectSameRotation(AngleAxis(45, Vec3(0, 0, 0)), id);
  ExpectSameRotation(AngleAxis(90, Vec3(0, 5, 0)), to);  // the axis need not be unit length
}

TEST(LookRotation, FacesForwardWithUpKeptUp) {
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  const Case cases[] = {
      {kForward, kUp}, {kRight, kUp}, {-kForward, kUp}, {Vec3(1, 1, 0), kUp},
      {Vec3(0, -1, 2), kUp}, {Vec3(3, 0, 4), Vec3(1, 1, 0)},
  };
  for (const auto& c : cases) {
    const Quat q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVecNear(Rotate(q, kForward), glm::normalize(c.forward));
    const Vec3 up = Rotate(q, kUp);
    EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(up, c.up), 0.0f);
    // No roll: the rotated right stays perpendicular to the given up.
    EXPECT_NEAR(glm::dot(Rotate(q, kRight), c.up), 0.0f, 1e-5f);
  }
  ExpectSameRotation(LookRotation(kRight), EulerToQuat({0, 90, 0}));
  ExpectSameRotation(LookRotation(Vec3(0, -1, 0)), EulerToQuat({90, 0, 0}));
}

TEST(LookRotation, DegenerateInput) {
  ExpectSameRotation(LookRotation(Vec3(0, 0, 0)), Quat(1, 0, 0, 0));
  // Forward along up: still faces forward, with no NaN.
  for (const Vec3& f : {kUp, -kUp, Vec3(0, 2, 0)}) {
    const Quat q = LookRotation(f, kUp);
    ExpectVecNear(Rotate(q, kForward), glm::normalize(f));
  }
  ExpectVecNear(Rotate(LookRotation(kForward, kForward), kForward), kForward);
  ExpectVecNear(Rotate(LookRotation(-kForward, kForward), kForward), -kForward);
}

}  // namespace
}  // namespace kc
