// The photo camera orbiting a car: a swipe sets a turning speed that is kept, up to the
// speed limits; yaw and pitch stop at their limits; two fingers zoom within the distance
// limits and three do nothing; all of it while the game is paused; the spin runs out once
// orbiting is off; the camera sits where its rotation, distance and offsets put it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "PhotoFixture.h"
#include "photo/PhotoCamera.h"
#include "platform/physics/Rigidbody.h"

namespace kc::test {
namespace {

const Vec3 kCarAt{10, 0, 20};

class Orbit : public PhotoWorld {
 protected:
  void SetUp() override {
    Entity* root = w.CreateEntity("Car");
    root->transform().SetPosition(kCarAt);
    Entity* body = w.CreateEntity("Body", root);
    body->SetTag("Player");  // the tagged part is inside the car: the camera takes the root
    Entity* e = w.CreateEntity("PhotoCamera");
    cam = e->AddComponent<PhotoCamera>();
    Frame();
  }
  // One finger dragged by `by` pixels over one frame, then lifted.
  void Swipe(Vec2 by) {
    Down(0, {640, 360});
    Frame();
    Move(0, Vec2(640, 360) + by);
    Frame();
    Up(0, Vec2(640, 360) + by);
    Frame();
  }
  Vec3 Expected() const {
    return kCarAt + EulerToQuat(Vec3(cam->rotationXAxis, cam->rotationYAxis, 0)) * Vec3(0, 0, -cam->distance) +
           Vec3(cam->xOffset, cam->yOffset, cam->zOffset);
  }
  PhotoCamera* cam = nullptr;
};

TEST_F(Orbit, FindsTheCarsRootAndSitsBehindItAtItsDistance) {
  ASSERT_EQ(cam->CarTarget.get(), w.Find("Car"));
  EXPECT_NEAR(glm::length(cam->transform().position() - Expected()), 0, 1e-4f);
  EXPECT_NEAR(glm::length(cam->transform().position() - kCarAt), 5, 1e-4f);
  // The offsets move the camera in world space; ChangeDistance is the z offset.
  cam->ChangeXoffset(1);
  cam->ChangeYoffset(2);
  cam->ChangeDistance(3);
  Frame();
  EXPECT_FLOAT_EQ(cam->distance, 5);
  EXPECT_EQ(Vec3(cam->xOffset, cam->yOffset, cam->zOffset), Vec3(1, 2, 3));
  EXPECT_NEAR(glm::length(cam->transform().position() - Expected()), 0, 1e-4f);
}

TEST_F(Orbit, ASwipeSetsASpeedWithinTheLimitsThatIsKept) {
  // 100 pixels across: 100 x 10 x 0.01 = 10 degrees per frame, limited to 5.
  Swipe({100, 0});
  EXPECT_FLOAT_EQ(cam->velocityX, 5);
  const float yaw = cam->rotationYAxis;
  Frame(10);  // no finger: the camera keeps turning
  EXPECT_FLOAT_EQ(cam->rotationYAxis, yaw + 50);
  EXPECT_FLOAT_EQ(cam->velocityX, 5);
  // A small swipe back slows it: 20 pixels take 2 degrees per frame off.
  Swipe({-20, 0});
  EXPECT_FLOAT_EQ(cam->velocityX, 3);
}

TEST_F(Orbit, YawAndPitchStopAtTheirLimits) {
  Swipe({100, 0});
  Frame(200);  // 5 degrees a frame for 1000 degrees
  EXPECT_FLOAT_EQ(cam->rotationYAxis, 360);
  Swipe({-400, 0});  // -5 a frame
  Frame(300);
  EXPECT_FLOAT_EQ(cam->rotationYAxis, -360);
  Swipe({0, 100});  // up: pitch falls
  Frame(100);
  EXPECT_FLOAT_EQ(cam->rotationXAxis, -20);
  Swipe({0, -400});
  Frame(100);
  EXPECT_FLOAT_EQ(cam->rotationXAxis, 80);
  EXPECT_NEAR(glm::length(cam->transform().position() - Expected()), 0, 1e-3f);
}

TEST_F(Orbit, TwoFingersZoomWithinTheLimitsAndThreeDoNothing) {
  struct Step {
    float gap;       // pixels between the fingers after this frame's move
    float distance;  // metres: (gap before - gap after) x 1 x 0.02 more, within 3..15
  };
  const Step steps[] = {{580, 3}, {480, 5}, {830, 3}, {480, 10}, {130, 15}, {430, 9}, {1180, 3}};
  const Vec2 mid{640, 360};
  Down(0, mid - Vec2(240, 0));
  Down(1, mid + Vec2(240, 0));
  Frame();
  for (const Step& s : steps) {
    Move(0, mid - Vec2(s.gap / 2, 0));
    Move(1, mid + Vec2(s.gap / 2, 0));
    Frame();
    EXPECT_NEAR(cam->distance, s.distance, 1e-4f) << s.gap;
  }
  EXPECT_FLOAT_EQ(cam->velocityX, 0);  // two fingers do not orbit

  const float d = cam->distance;
  Down(2, {100, 100});
  Frame();
  Move(0, {100, 300});
  Move(1, {1200, 300});
  Move(2, {300, 100});
  Frame();
  EXPECT_FLOAT_EQ(cam->distance, d);
  EXPECT_FLOAT_EQ(cam->velocityX, 0);
  EXPECT_FLOAT_EQ(cam->velocityY, 0);
}

TEST_F(Orbit, WorksWhileThePausedGameStandsStillAndItsSpinRunsOut) {
  w.time().timeScale = 0;
  const double gameTime = w.time().time;
  Swipe({100, 50});
  EXPECT_FLOAT_EQ(cam->velocityX, 5);
  EXPECT_FLOAT_EQ(cam->velocityY, 5);
  cam->StopRotate();
  const float pitch = cam->rotationXAxis;
  float last = cam->velocityX;
  for (int i = 0; i < 50; ++i) {
    const float yaw = cam->rotationYAxis;
    Frame();
    // 0.02 s x 2 = 4 % less each frame, on the real clock.
    EXPECT_NEAR(cam->velocityX, last * 0.96f, 1e-4f);
    EXPECT_NEAR(cam->rotationYAxis, yaw + cam->velocityX, 1e-3f);
    last = cam->velocityX;
  }
  EXPECT_FLOAT_EQ(cam->rotationXAxis, pitch);  // the pitch stays while it runs out
  // Switched off, a swipe does nothing; on again, it orbits.
  Swipe({100, 0});
  EXPECT_LT(cam->velocityX, 1);
  cam->StopRotate();
  Swipe({100, 0});
  EXPECT_FLOAT_EQ(cam->velocityX, 5);
  EXPECT_FLOAT_EQ(w.time().timeScale, 0);
  EXPECT_EQ(w.time().time, gameTime);
}

TEST_F(Orbit, AutomaticOrbitingTurnsTenTimesItsSpeedInDegreesPerSecond) {
  cam->enableAutomaticOrbiting = true;
  cam->orbitingSpeed = 2;
  w.time().timeScale = 0;  // real time drives it
  const float yaw = cam->rotationYAxis;
  Frame(50);  // one second
  EXPECT_NEAR(cam->rotationYAxis, yaw + 20, 1e-3f);
}

TEST_F(Orbit, TheMouseOrbitsAndShiftWithTheMousePinches) {
  Input& in = input();
  in.InjectMouseButtonAt(0, true, {640, 360});
  Frame();
  in.InjectMouseMove({690, 360});  // 50 px: 5 degrees a frame
  Frame();
  EXPECT_FLOAT_EQ(cam->velocityX, 5);
  in.InjectMouseButtonAt(0, false, {690, 360});
  Frame();
  cam->StopRotate();
  Frame(300);
  cam->StopRotate();
  // Shift adds a second finger mirrored about the screen's centre: dragging outwards
  // spreads them.
  in.InjectKey(KeyCode::LeftShift, true);
  in.InjectMouseButtonAt(0, true, {740, 360});
  Frame();
  in.InjectMouseMove({840, 360});  // the gap grows from 200 to 400
  Frame();
  EXPECT_FLOAT_EQ(cam->distance, 3);
}

TEST(PhotoCameraStart, TakesTheCamerasAnglesFreezesItsBodyAndTurnsMultiTouchOn) {
  World w;
  w.System<Input>().SetMultiTouchEnabled(false);
  Entity* target = w.CreateEntity("Target");
  Entity* e = w.CreateEntity("PhotoCamera");
  e->transform().SetEulerAngles({350, 30, 0});  // tilted 10 degrees up
  auto* body = e->AddComponent<Rigidbody>();
  body->isKinematic = true;
  auto* cam = e->AddComponent<PhotoCamera>();
  cam->CarTarget = target;
  w.Frame(kFrame);
  EXPECT_NEAR(cam->rotationYAxis, 30, 1e-3f);
  EXPECT_NEAR(cam->rotationXAxis, -10, 1e-3f);
  EXPECT_TRUE(body->freezeRotation);
  EXPECT_TRUE(w.System<Input>().multiTouchEnabled());
  EXPECT_EQ(cam->CarTarget.get(), target);  // a set target stays

  // Without anything to orbit it does nothing.
  World empty;
  auto* lone = empty.CreateEntity("PhotoCamera")->AddComponent<PhotoCamera>();
  lone->transform().SetPosition({1, 2, 3});
  empty.Frame(kFrame);
  EXPECT_EQ(lone->transform().position(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace kc::test
