// The drone's view: behind and above it along its heading (not its tilt), in front of a
// wall that stands between, and through the nose with a level gimbal.
#include "platform/drone/DroneCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/drone/DroneController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kc::test {
namespace {

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(1.0f / 60);
}

struct Scene {
  World w;
  DroneController* drone = nullptr;
  DroneCamera* cam = nullptr;
  explicit Scene(float yaw) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    Entity* d = w.CreateEntity("Drone");
    d->transform().SetPositionAndRotation({0, 5, 0}, AngleAxis(yaw, kUp));
    auto* rb = d->AddComponent<Rigidbody>();
    rb->mass = 1.2f;
    rb->useGravity = false;
    d->AddComponent<SphereCollider>()->radius = 0.3f;
    drone = d->AddComponent<DroneController>();
    cam = w.CreateEntity("DroneCam")->AddComponent<DroneCamera>();  // finds the drone itself
  }
  Transform& view() { return cam->transform(); }
  Vec3 dronePos() { return drone->entity().transform().position(); }
};

TEST(DroneCamera, FollowsBehindAlongTheHeadingNotTheTilt) {
  Scene s(90);  // facing +X
  s.drone->SetPitchInput(1);
  Frames(s.w, 240);
  ASSERT_GT(s.dronePos().x, 20);
  // Flying forward, the drone leans into it; the view stays upright and behind.
  EXPECT_LT(s.drone->entity().transform().up().y, 0.95f);
  Vec3 rel = s.view().position() - s.dronePos();
  EXPECT_LT(rel.x, -2.5f);
  EXPECT_GT(rel.x, -4.5f);
  EXPECT_NEAR(rel.z, 0, 0.2f);
  EXPECT_NEAR(rel.y, 1.2f, 0.3f);
  EXPECT_NEAR(s.view().right().y, 0, 1e-3f);
  Vec3 look = glm::normalize(s.dronePos() + Vec3(0, 0.2f, 0) - s.view().position());
  EXPECT_GT(glm::dot(s.view().forward(), look), 0.999f);
}

TEST(DroneCamera, ComesInFrontOfAWallBehindTheDrone) {
  Scene s(0);
  Entity* wall = s.w.CreateEntity("Wall");
  wall->transform().SetPosition({0, 5, -2});
  wall->AddComponent<BoxCollider>()->size = {20, 20, 0.2f};
  Frames(s.w, 30);
  Vec3 p = s.view().position();
  EXPECT_GT(p.z, -1.9f);  // on the drone's side of the wall
  EXPECT_LT(p.z, s.dronePos().z);
}

TEST(DroneCamera, FirstPersonLooksThroughTheNoseWithALevelGimbal) {
  Scene s(0);
  s.cam->SetFirstPerson(true);
  s.drone->SetRollInput(1);
  Frames(s.w, 30);
  ASSERT_LT(s.drone->entity().transform().up().y, 0.95f);  // it banks
  Vec3 nose = s.drone->entity().transform().TransformPoint({0, 0, 0.25f});
  EXPECT_LT(glm::length(s.view().position() - nose), 1e-4f);
  EXPECT_NEAR(s.view().right().y, 0, 1e-4f);
  EXPECT_NEAR(glm::degrees(std::asin(-s.view().forward().y)), 10, 0.1f);
  s.cam->ToggleView();
  Frames(s.w, 2);
  EXPECT_GT(glm::length(s.view().position() - s.dronePos()), 3);
}

}  // namespace
}  // namespace kc::test
