/*
 * Checks that a camera object glides to the object tagged Player while its rotation turns back to
 * zero. The tests run frames of a tenth of a second and compare the camera's transform with the
 * share of the way expected. They also cover a change of player and a scene where no active player
 * exists.
 */
#include <gtest/gtest.h>

#include "garage/CameraController.h"
#include "platform/core/MathUtil.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

TEST(CameraController, FollowsThePlayerAndTurnsToTheWorldAxes) {
  World w;
  Entity* cam = w.CreateEntity("Camera");
  auto* c = cam->AddComponent<CameraController>();
  cam->transform().SetEulerAngles(Vec3(0, 90, 0));
  Entity* car = w.CreateEntity("Car");
  car->SetTag("Player");
  car->transform().SetPosition(Vec3(10, 0, 20));

  w.Frame(0.1f);
  EXPECT_EQ(c->Target.get(), car);
  Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4);  // 30 % of the way in a tenth of a second
  EXPECT_NEAR(p.z, 6, 1e-4);
  // The turn uses the same share as the move: 90 - 0.3 * 90 = 63 degrees.
  EXPECT_NEAR(cam->transform().eulerAngles().y, 63, 0.01f);

  for (int i = 0; i < 100; ++i) w.Frame(0.1f);
  EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(10, 0, 20)), 0, 1e-3);
  EXPECT_NEAR(Angle(cam->transform().rotation(), Quat(1, 0, 0, 0)), 0, 0.01f);

  // The player's car is found again every frame: a new car takes over.
  car->SetTag("Untagged");
  Entity* other = w.CreateEntity("Other");
  other->SetTag("Player");
  w.Frame(0.1f);
  EXPECT_EQ(c->Target.get(), other);
  // The new car stands at the origin, so one frame pulls the camera back from x = 10 to about 7.
  EXPECT_LT(cam->transform().position().x, 10);
}

TEST(CameraController, WithoutPlayerNothingMoves) {
  World w;
  Entity* cam = w.CreateEntity("Camera");
  cam->AddComponent<CameraController>();
  // Position and rotation both start away from zero, so a pull towards the origin or the world
  // axes would show.
  cam->transform().SetPositionAndRotation(Vec3(1, 2, 3), EulerToQuat(Vec3(0, 45, 0)));
  Entity* hidden = w.CreateEntity("Parked");
  hidden->SetTag("Player");
  hidden->SetActive(false);  // an inactive car is not found
  for (int i = 0; i < 10; ++i) w.Frame(0.1f);
  EXPECT_EQ(cam->transform().position(), Vec3(1, 2, 3));
  EXPECT_NEAR(cam->transform().eulerAngles().y, 45, 1e-3);
}

}  // namespace
}  // namespace kc
