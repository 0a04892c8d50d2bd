// Where a projector's volume lands on screen: the rectangle its light is drawn in.
// Plain geometry, without a window.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraPass.h"

namespace kc {
namespace {

// A camera at (0, 0, -10) looking along +z, 60 degrees high, 2:1.
Mat4 CameraViewProj() {
  const Mat4 view = glm::lookAtLH(Vec3(0, 0, -10), Vec3(0, 0, 0), Vec3(0, 1, 0));
  return glm::perspectiveLH_NO(glm::radians(60.0f), 2.0f, 0.3f, 1000.0f) * view;
}

// A box volume: half size `half` around `centre` (as an orthographic projector's).
Mat4 BoxVolume(Vec3 centre, float half) {
  const Mat4 view = glm::lookAtLH(centre - Vec3(0, 0, half), centre, Vec3(0, 1, 0));
  return glm::orthoLH_NO(-half, half, -half, half, 0.0f, 2 * half) * view;
}

TEST(ScreenRectTest, AVolumeCoversTheRectangleItProjectsTo) {
  const PixelRect viewport{100, 50, 800, 400};
  struct Case {
    const char* what;
    Vec3 centre;
    float half;
    bool seen;
    bool whole;  // the rectangle is the whole viewport
  };
  for (const Case& c : {
           Case{"small, in the middle", {0, 0, 0}, 0.5f, true, false},
           Case{"off to the right", {200, 0, 0}, 1, false, false},
           Case{"behind the camera", {0, 0, -30}, 1, false, false},
           Case{"round the camera", {0, 0, -10}, 2, true, true},
           Case{"half over the left edge", {-11.5f, 0, 0}, 1, true, false},
       }) {
    PixelRect r;
    const bool seen = ScreenRect(BoxVolume(c.centre, c.half), CameraViewProj(), viewport, r);
    EXPECT_EQ(seen, c.seen) << c.what;
    if (!seen) continue;
    // Inside the viewport, always.
    EXPECT_GE(r.x, viewport.x) << c.what;
    EXPECT_GE(r.y, viewport.y) << c.what;
    EXPECT_LE(r.x + r.w, viewport.x + viewport.w) << c.what;
    EXPECT_LE(r.y + r.h, viewport.y + viewport.h) << c.what;
    const bool whole = r.x == viewport.x && r.y == viewport.y && r.w == viewport.w && r.h == viewport.h;
    EXPECT_EQ(whole, c.whole) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  // The small box in the middle: around the viewport's centre, and about as wide as a
  // metre and a bit at ten metres' distance is (the box is 1 m wide, its near face 9.5 m
  // away): 0.5 / (9.5 tan 30 deg) of the half height, 400 / 2 pixels.
  PixelRect r;
  ASSERT_TRUE(ScreenRect(BoxVolume({0, 0, 0}, 0.5f), CameraViewProj(), viewport, r));
  EXPECT_NEAR(r.x + r.w / 2.0f, 500, 2);
  EXPECT_NEAR(r.y + r.h / 2.0f, 250, 2);
  EXPECT_NEAR(r.h, 2 * 200 * 0.5f / (9.5f * std::tan(glm::radians(30.0f))), 3);
  // Over the left edge: the rectangle starts at the viewport's edge.
  ASSERT_TRUE(ScreenRect(BoxVolume({-11.5f, 0, 0}, 1), CameraViewProj(), viewport, r));
  EXPECT_EQ(r.x, viewport.x);
  EXPECT_LT(r.w, viewport.w / 4);
}

}  // namespace
}  // namespace kc
