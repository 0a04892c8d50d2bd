// The keyboard-and-mouse fly camera (the cursor at start, the mouse turning it, the speed
// keys, climbing, F switching it) and the glitch effect's material, which lives only
// while the effect is enabled.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhotoFixture.h"
#include "photo/GlitchCameraShader.h"
#include "photo/Kestrava_CameraMove.h"
#include "platform/render/Material.h"

namespace kc::test {
namespace {

class FlyCamera : public PhotoWorld {
 protected:
  void SetUp() override {
    fly = w.CreateEntity("FreeCamera")->AddComponent<Kestrava_CameraMove>();
    Frame();
  }
  Vec3 At() const { return fly->transform().position(); }
  Kestrava_CameraMove* fly = nullptr;
};

TEST_F(FlyCamera, TheCursorIsFreeAndShownOrLockedAndHidden) {
  EXPECT_FALSE(input().cursorLocked());
  EXPECT_TRUE(input().cursorVisible());
  World other;
  auto* hidden = other.CreateEntity("FreeCamera")->AddComponent<Kestrava_CameraMove>();
  hidden->showCursor = false;
  other.Frame(kFrame);
  EXPECT_TRUE(other.System<Input>().cursorLocked());
  EXPECT_FALSE(other.System<Input>().cursorVisible());
}

TEST_F(FlyCamera, TheMouseTurnsItYawFirstThenPitchWithinAQuarterTurn) {
  // 100 pixels are 10 units of "Mouse X": 10 x 90 x 0.02 = 18 degrees.
  input().InjectMouseMove({0, 0}, {100, 50});
  Frame();
  EXPECT_NEAR(fly->rotationX, 18, 1e-4f);
  EXPECT_NEAR(fly->rotationY, 9, 1e-4f);
  for (int i = 0; i < 20; ++i) {
    input().InjectMouseMove({0, 0}, {250, 100});
    Frame();
  }
  EXPECT_NEAR(fly->rotationX, 18 + 20 * 45, 1e-2f);
  EXPECT_FLOAT_EQ(fly->rotationY, 90);
  // Yaw a quarter turn to the right, then half of the pitch up: it looks right and up.
  fly->rotationX = 90 - 9;  // the next frame's mouse adds 9 degrees of yaw
  fly->rotationY = 45 - 4.5f;
  input().InjectMouseMove({0, 0}, {50, 25});
  Frame();
  const Vec3 f = fly->transform().forward();
  EXPECT_NEAR(f.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(f.y, 0.7071f, 1e-3f);
  EXPECT_NEAR(f.z, 0, 1e-3f);
}

// How far the camera flies forward in half a second holding W and the given keys.
float Flown(std::initializer_list<KeyCode> hold) {
  World w;
  auto* fly = w.CreateEntity("FreeCamera")->AddComponent<Kestrava_CameraMove>();
  w.Frame(kFrame);
  Input& in = w.System<Input>();
  in.InjectKey(KeyCode::W, true);
  for (KeyCode k : hold) in.InjectKey(k, true);
  for (int i = 0; i < 25; ++i) w.Frame(kFrame);
  return fly->transform().position().z;
}

TEST_F(FlyCamera, ShiftFliesFastCtrlSlowAndShiftWinsOverCtrl) {
  const float normal = Flown({});
  // The "Vertical" axis ramps up at 3 a second, 0.06 a frame, to 1 in the 17th frame:
  // 10 m/s x 0.02 s x (0.06 + 0.12 + ... + 0.96 + 9 x 1).
  EXPECT_NEAR(normal, 10 * 0.02f * (0.06f * 136 + 9), 1e-3f);
  EXPECT_NEAR(Flown({KeyCode::LeftShift}), normal * 3, 1e-3f);
  EXPECT_NEAR(Flown({KeyCode::RightShift}), normal * 3, 1e-3f);
  EXPECT_NEAR(Flown({KeyCode::LeftControl}), normal * 0.25f, 1e-3f);
  EXPECT_NEAR(Flown({KeyCode::LeftShift, KeyCode::RightControl}), normal * 3, 1e-3f);
}

TEST_F(FlyCamera, QClimbsEsinksAndFSwitchesItOffAndOn) {
  input().InjectKey(KeyCode::Q, true);
  Frame(50);  // one second
  EXPECT_NEAR(At().y, 4, 1e-3f);
  input().InjectKey(KeyCode::E, true);  // both: no change
  Frame(10);
  EXPECT_NEAR(At().y, 4, 1e-3f);
  input().InjectKey(KeyCode::Q, false);
  Frame(25);
  EXPECT_NEAR(At().y, 2, 1e-3f);
  input().TapKey(KeyCode::F);
  Frame();
  EXPECT_FALSE(fly->isActive);
  const Vec3 still = At();
  input().InjectMouseMove({0, 0}, {100, 100});
  Frame(10);
  EXPECT_EQ(At(), still);
  input().TapKey(KeyCode::F);
  Frame();
  EXPECT_TRUE(fly->isActive);
  EXPECT_LT(At().y, still.y);
  // It flies on game time: paused, it stands still.
  w.time().timeScale = 0;
  const Vec3 paused = At();
  Frame(10);
  EXPECT_EQ(At(), paused);
}

TEST(GlitchEffect, ItsMaterialLivesOnlyWhileItIsEnabled) {
  World w;
  auto* glitch = w.CreateEntity("Camera")->AddComponent<GlitchCameraShader>();
  ASSERT_NE(glitch->material(), nullptr);
  EXPECT_EQ(glitch->material()->shader().name(), "Custom/Glitchy Footage Shader");
  EXPECT_TRUE(glitch->material()->shaderFound());
  glitch->SetEnabled(false);
  EXPECT_EQ(glitch->material(), nullptr);
  glitch->SetEnabled(true);
  EXPECT_NE(glitch->material(), nullptr);
  // Created disabled, it has none until it is enabled.
  auto* off = w.CreateEntity("Other")->AddComponent<GlitchCameraShader>();
  off->SetEnabled(false);
  w.Frame(kFrame);
  EXPECT_EQ(off->material(), nullptr);
}

}  // namespace
}  // namespace kc::test
