/*
 * Checks a car model moved by held keys and a turntable that spins without input. Keys are
 * injected into the world's Input and stay down until they are released, then frames run and the
 * transform is read. Expected values come from counting frames, not from adding up seconds.
 */
#include <gtest/gtest.h>

#include "garage/CarContainerAnimation.h"
#include "garage/CarController.h"
#include "platform/input/Input.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

struct Rig {
  World w;
  Entity* car = w.CreateEntity("Model");
  CarController* c = car->AddComponent<CarController>();
  Input& in = w.System<Input>();
  void Hold(KeyCode k, bool down) { in.InjectKey(k, down); }
};

// Amounts are per frame, whatever the frame's length.
TEST(CarController, WAndSMoveAlongTheModelsOwnForwardAxis) {
  Rig r;
  r.car->transform().SetEulerAngles(Vec3(0, 90, 0));  // forward is +X
  r.c->TuningSpeed = 0.05f;
  r.Hold(KeyCode::W, true);
  r.w.Frame(0.02f);
  r.w.Frame(0.3f);
  // W moves the model against its forward axis, here 0.15 a frame, so two frames of very different
  // length give -0.3.
  EXPECT_NEAR(r.car->transform().position().x, -0.3f, 1e-5);
  EXPECT_NEAR(r.car->transform().position().z, 0, 1e-5);
  r.Hold(KeyCode::S, true);  // both: they cancel
  r.w.Frame(0.02f);
  EXPECT_NEAR(r.car->transform().position().x, -0.3f, 1e-5);
  r.Hold(KeyCode::W, false);
  r.w.Frame(0.02f);
  EXPECT_NEAR(r.car->transform().position().x, -0.15f, 1e-5);
}

TEST(CarController, AAndDTurnByTheBrakeFields) {
  Rig r;
  r.c->CarBrakeTorque = 2;
  r.c->TuningBrake = 1;
  r.c->CarTorque = 100;  // not used
  r.c->TuningTorque = 100;
  r.Hold(KeyCode::D, true);
  for (int i = 0; i < 5; ++i) r.w.Frame(0.02f);
  // The turn per frame is the sum of the two brake fields, 2 + 1 = 3 degrees, so five frames give
  // 15. The large torque values would show at once if they were used instead.
  EXPECT_NEAR(r.car->transform().eulerAngles().y, 15, 1e-3);
  r.Hold(KeyCode::D, false);
  r.Hold(KeyCode::A, true);
  for (int i = 0; i < 10; ++i) r.w.Frame(0.02f);
  // Ten frames the other way give 15 - 30 = -15 degrees, which reads back as 345.
  EXPECT_NEAR(r.car->transform().eulerAngles().y, 345, 1e-3);
  EXPECT_EQ(r.car->transform().position(), Vec3(0, 0, 0));
}

TEST(CarContainerAnimation, TurnsAFixedAnglePerFrame) {
  World w;
  Entity* table = w.CreateEntity("Turntable");
  Entity* tilted = w.CreateEntity("Tilted");
  tilted->transform().SetEulerAngles(Vec3(0, 0, 90));  // its own vertical axis is world -X
  table->AddComponent<CarContainerAnimation>();
  auto* t2 = tilted->AddComponent<CarContainerAnimation>();
  t2->RotationIntensity = 10;
  w.Frame(0.02f);
  w.Frame(0.2f);
  w.Frame(0.001f);
  // Three frames at the default intensity make 1.5 degrees, so half a degree each.
  EXPECT_NEAR(table->transform().eulerAngles().y, 1.5f, 1e-3);
  // Turning about its own up axis keeps that axis where it was.
  Vec3 up = tilted->transform().up();
  EXPECT_NEAR(up.x, -1, 1e-4);
  Vec3 fwd = tilted->transform().forward();
  // Three frames of 10 degrees turn the forward axis by 30 degrees away from world Z.
  EXPECT_NEAR(fwd.z, std::cos(glm::radians(30.0f)), 1e-4);
}

}  // namespace
}  // namespace kc
