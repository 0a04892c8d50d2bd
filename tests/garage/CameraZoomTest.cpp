#include <gtest/gtest.h>

#include <cmath>

#include "garage/CameraZoom.h"
#include "platform/input/Input.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

struct Rig {
  World w;
  Entity* e = w.CreateEntity("GarageCamera");
  Camera* cam = e->AddComponent<Camera>();
  CameraZoom* zoom = e->AddComponent<CameraZoom>();
  Input& in = w.System<Input>();
  Rig() { cam->fieldOfView = 45; }
};

TEST(CameraZoom, HoldingZNarrowsTheViewWithAThirdOfASecondTimeConstant) {
  Rig r;
  r.w.Frame(0.02f);
  EXPECT_EQ(r.zoom->Cam.get(), r.cam);
  EXPECT_FLOAT_EQ(r.cam->fieldOfView, 45);

  r.in.InjectKey(KeyCode::Z, true);
  r.w.Frame(0.1f);
  EXPECT_FLOAT_EQ(r.zoom->FOW, 30);
  EXPECT_NEAR(r.cam->fieldOfView, 45 - 15 * 0.3f, 1e-4);
  float fov = r.cam->fieldOfView;
  for (int i = 0; i < 9; ++i) {
    r.w.Frame(0.01f);
    fov += (30 - fov) * 0.03f;
  }
  EXPECT_NEAR(r.cam->fieldOfView, fov, 1e-3);
  // After 1.19 s in all (over three time constants) about 97 % of the way.
  for (int i = 0; i < 100; ++i) r.w.Frame(0.01f);
  EXPECT_NEAR(r.cam->fieldOfView, 30 + 15 * std::exp(-3.0f * 1.19f), 0.1f);

  r.in.InjectKey(KeyCode::Z, false);
  for (int i = 0; i < 300; ++i) r.w.Frame(0.01f);
  EXPECT_FLOAT_EQ(r.zoom->FOW, 45);
  EXPECT_NEAR(r.cam->fieldOfView, 45, 0.01f);
}

// A long frame reaches the target and never overshoots it.
TEST(CameraZoom, LongFramesDoNotOvershoot) {
  Rig r;
  r.w.Frame(0.02f);
  r.in.InjectKey(KeyCode::Z, true);
  r.w.Frame(1.0f);  // game time caps a long frame at a third of a second: t = 1
  EXPECT_NEAR(r.cam->fieldOfView, 30, 1e-4);
  r.w.time().maximumDeltaTime = 2;
  r.in.InjectKey(KeyCode::Z, false);
  r.w.Frame(1.0f);
  EXPECT_NEAR(r.cam->fieldOfView, 45, 1e-4);
}

TEST(CameraZoom, WithoutCameraOnlyTheTargetChanges) {
  World w;
  auto* zoom = w.CreateEntity("NoCamera")->AddComponent<CameraZoom>();
  w.System<Input>().InjectKey(KeyCode::Z, true);
  w.Frame(0.02f);
  EXPECT_FLOAT_EQ(zoom->FOW, 30);
}

}  // namespace
}  // namespace kc
