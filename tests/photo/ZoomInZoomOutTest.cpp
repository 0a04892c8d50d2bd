// The big map camera's pan and zoom: drags move it over the map and never out of its
// square, in world x and z; the wheel and two or more fingers change its field of view
// within its limits; a mouse that stands in for a finger pans once, not twice; while it
// is on, multi-touch is on; and the map's flight switches it through MapPanZoom.
#include <gtest/gtest.h>

#include "PhotoFixture.h"
#include "driving/MaxMapCameraLocation.h"
#include "photo/ZoomInZoomOut.h"
#include "platform/render/Camera.h"

namespace kc::test {
namespace {

class PanZoom : public PhotoWorld {
 protected:
  void SetUp() override {
    Entity* e = w.CreateEntity("MapCamera");
    e->transform().SetPosition({0, 50, 0});
    cam = e->AddComponent<Camera>();
    cam->fieldOfView = 60;
    zoom = e->AddComponent<ZoomInZoomOut>();
    Frame();
  }
  Vec3 At() const { return zoom->transform().position(); }
  Camera* cam = nullptr;
  ZoomInZoomOut* zoom = nullptr;
};

TEST_F(PanZoom, DragsPanWithinTheSquareAndKeepTheHeight) {
  ASSERT_EQ(zoom->mainCamera.get(), cam);
  Down(0, {600, 300});
  Frame();
  Move(0, {650, 320});  // 50 right, 20 up: x -5, z -2
  Frame();
  EXPECT_NEAR(At().x, -5, 1e-4f);
  EXPECT_NEAR(At().z, -2, 1e-4f);
  // Wide sweeps in every direction stay inside [-10, 10] x [-10, 10].
  const Vec2 path[] = {{1200, 320}, {100, 700}, {1250, 10}, {0, 0}, {640, 360}, {1280, 720}};
  for (Vec2 p : path) {
    Move(0, p);
    Frame();
    EXPECT_GE(At().x, -10);
    EXPECT_LE(At().x, 10);
    EXPECT_GE(At().z, -10);
    EXPECT_LE(At().z, 10);
    EXPECT_FLOAT_EQ(At().y, 50);
  }
  EXPECT_FLOAT_EQ(At().x, -10);  // the last sweep went right and up: the far corner
  EXPECT_FLOAT_EQ(At().z, -10);
  // A finger held still does not pan.
  Frame();
  EXPECT_FLOAT_EQ(At().x, -10);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);  // one finger never zooms
}

TEST_F(PanZoom, TheMousePansOnceWhetherOrNotItStandsInForAFinger) {
  for (bool emulation : {true, false}) {
    SCOPED_TRACE(emulation ? "mouse as a finger" : "plain mouse");
    input().SetTouchEmulation(emulation);
    zoom->transform().SetPosition({0, 50, 0});
    input().InjectMouseMove({600, 300});
    Frame();
    input().InjectMouseButton(0, true);
    Frame();
    input().InjectMouseMove({620, 290});
    Frame();
    EXPECT_NEAR(At().x, -2, 1e-4f);
    EXPECT_NEAR(At().z, 1, 1e-4f);
    input().InjectMouseButtonAt(0, false, {620, 290});
    input().InjectMouseMove({700, 100});  // moving without the button does not pan
    Frame();
    EXPECT_NEAR(At().x, -2, 1e-4f);
  }
}

TEST_F(PanZoom, TheWheelZoomsWithinTheLimits) {
  struct Step {
    float notches;
    float fov;
  };
  // Each notch away from the player: 0.1 x -10 = 1 degree narrower.
  const Step steps[] = {{1, 59}, {-3, 62}, {0.005f, 62}, {100, 25}, {-0.5f, 25.5f}, {-1000, 70}};
  for (const Step& s : steps) {
    input().InjectWheel({0, s.notches});
    Frame();
    EXPECT_NEAR(cam->fieldOfView, s.fov, 1e-4f) << s.notches;
  }
}

TEST_F(PanZoom, TwoOrMoreFingersZoomAndThreeDoToo) {
  const Vec2 mid{640, 360};
  Down(0, mid - Vec2(100, 0));
  Down(1, mid + Vec2(100, 0));
  Frame();
  Move(0, mid - Vec2(150, 0));  // the gap grows by 100 pixels: 10 degrees narrower
  Frame();
  EXPECT_NEAR(cam->fieldOfView, 55, 1e-4f);
  Down(2, {100, 100});
  Frame();
  Move(1, mid + Vec2(10, 0));  // the gap of fingers 0 and 1 shrinks by 90: 9 wider
  Move(2, {300, 600});
  Frame();
  EXPECT_NEAR(cam->fieldOfView, 64, 1e-4f);
  EXPECT_FLOAT_EQ(At().x, 0);  // several fingers do not pan
  Move(0, {0, 360});
  Move(1, {1280, 360});
  Frame();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 25);
  // Only finger 2 moving: nothing.
  Move(2, {900, 100});
  Frame();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 25);
}

TEST_F(PanZoom, MultiTouchIsOnWhileItIsOn) {
  EXPECT_TRUE(input().multiTouchEnabled());
  zoom->SetEnabled(false);
  EXPECT_FALSE(input().multiTouchEnabled());
  Down(0, {100, 100});
  Down(1, {300, 100});
  Frame();
  EXPECT_EQ(input().touchCount(), 1);
  zoom->SetEnabled(true);
  EXPECT_TRUE(input().multiTouchEnabled());
  Frame();
  EXPECT_EQ(input().touchCount(), 2);
}

TEST_F(PanZoom, TheBigMapSwitchesItAndUndoesItsZoomAndPan) {
  zoom->SetEnabled(false);
  Entity* rig = w.CreateEntity("MapRig");
  auto* map = rig->AddComponent<MaxMapCameraLocation>();
  zoom->transform().SetParent(&rig->transform(), false);
  map->MapCamera = cam;
  Frame();
  map->ActiveMAxiMap();
  EXPECT_TRUE(zoom->enabled());
  input().InjectWheel({0, 5});
  Frame();
  EXPECT_NEAR(cam->fieldOfView, 55, 1e-4f);
  map->DisableMaxiMap();
  EXPECT_FALSE(zoom->enabled());
  EXPECT_FLOAT_EQ(cam->fieldOfView, 65);
  EXPECT_EQ(zoom->transform().localPosition(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace kc::test
