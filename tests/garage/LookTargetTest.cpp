/*
 * Checks that LookTarget turns its entity a fraction of the remaining angle per physics step, and
 * leaves it alone without a target or with one at its own position.
 */
#include <gtest/gtest.h>

#include "garage/LookTarget.h"
#include "platform/core/MathUtil.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

TEST(LookTarget, TurnsTowardsTheTargetEachPhysicsStep) {
  World w;
  Entity* head = w.CreateEntity("Head");
  auto* look = head->AddComponent<LookTarget>();
  Entity* target = w.CreateEntity("Target");
  target->transform().SetPosition(Vec3(10, 0, 0));  // a quarter turn to the right
  look->Target = target;

  w.Frame(0.01f);  // no physics step yet
  EXPECT_NEAR(head->transform().eulerAngles().y, 0, 1e-4);
  // Two frames of 0.01 add up to one 0.02 step, which turns 6% of 90 degrees, or 5.4.
  w.Frame(0.01f);  // one step: 3 x 0.02 of the way
  EXPECT_NEAR(head->transform().eulerAngles().y, 90 * 0.06f, 0.01f);
  // Each step leaves 94% of the angle, so after 200 about 0.0004 degrees remain, well within the
  // tolerance.
  for (int i = 0; i < 200; ++i) w.Frame(0.02f);
  EXPECT_NEAR(head->transform().eulerAngles().y, 90, 0.01f);
}

TEST(LookTarget, NoTargetOrTheSamePlaceLeavesTheRotation) {
  World w;
  Entity* head = w.CreateEntity("Head");
  head->transform().SetEulerAngles(Vec3(0, 30, 0));
  auto* look = head->AddComponent<LookTarget>();
  test::Frames(w, 5);
  EXPECT_NEAR(head->transform().eulerAngles().y, 30, 1e-3);
  look->Target = w.CreateEntity("AtTheSamePlace");
  test::Frames(w, 5);
  EXPECT_NEAR(head->transform().eulerAngles().y, 30, 1e-3);
}

}  // namespace
}  // namespace kc
