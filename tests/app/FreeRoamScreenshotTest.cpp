// The free-roam map in the real window (SDL's off-screen driver under ctest), driven through
// the console as a player would: the drive (the car on the road under the sky, the HUD's
// and the car's controls where a thumb finds them, at 1280x720 and 800x480) and the big map
// (its picture with the water and the icons, under the map's own controls), with pixels
// checked where those are on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FreeRoamDrive.h"
#include "photo/CaptureScreenshotMgr.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace kc {
namespace {

class FreeRoamShots : public test::FreeRoamDrive {
 protected:
  FreeRoamShots() : FreeRoamDrive("freeroam-shots") {}

  // A point of the HUD laid out on the 1280x720 reference, measured from the screen's
  // bottom-right (x left, y up) or top-left, in the screenshot's pixels: the canvases
  // scale by the mean of the width's and the height's ratios.
  float Scale() const {
    return std::sqrt(static_cast<float>(width_) / 1280.0f * static_cast<float>(height_) / 720.0f);
  }
  Vec2 FromBottomRight(float x, float y) const {
    return {static_cast<float>(width_) - x * Scale(), static_cast<float>(height_) - y * Scale()};
  }
  Vec2 FromTopLeft(float x, float y) const { return {x * Scale(), y * Scale()}; }
  Vec2 FromTopRight(float x, float y) const {
    return {static_cast<float>(width_) - x * Scale(), y * Scale()};
  }

  static bool Yellow(Color c) { return c.r > 0.45f && c.g > 0.35f && c.b < 0.6f * c.g; }
  static bool Asphalt(Color c) { return Spread(c) < 0.08f && c.r > 0.1f && c.r < 0.5f; }
  static bool Sky(Color c) { return c.b > 0.6f && c.b > c.r + 0.08f; }
  static bool Green(Color c) { return c.g > c.r * 1.5f && c.g > c.b * 1.3f; }
  static bool Water(Color c) { return c.b > c.r * 1.6f && c.b > 0.35f; }
  static bool Orange(Color c) { return c.r > 0.75f && c.g > 0.3f && c.g < 0.7f && c.b < 0.3f; }
  static bool Panel(Color c) { return std::max({c.r, c.g, c.b}) < 0.2f; }
  static bool Light(Color c) { return std::min({c.r, c.g, c.b}) > 0.75f; }

  void CheckDrive(const std::string& name) {
    auto shot = Shot(name);
    ASSERT_EQ(shot->width(), width_);
    Camera* cam = Camera::Main(world());
    ASSERT_NE(cam, nullptr);
    const Transform& t = car_->transform();
    // The car's body (car 0 wears its yellow paint on a fresh store), seen from behind.
    Vec2 body = OnScreen(*cam, t.TransformPoint({0, 0.75f, -1.0f}));
    EXPECT_GT(Share(*shot, body, 3, Yellow), 0.6f) << name << ": the car at " << body.x << ", " << body.y;
    // The road ahead of it, beyond the roof's line: asphalt, not grass nor a hole.
    Vec2 road = OnScreen(*cam, t.TransformPoint({-1.0f, 0.05f, 25.0f}));
    EXPECT_GT(Share(*shot, road, 2, Asphalt), 0.6f) << name << ": the road at " << road.x << ", " << road.y;
    // The sky over the town, between the top buttons.
    EXPECT_GT(Share(*shot, {static_cast<float>(width_) * 0.36f, FromTopLeft(0, 110).y}, 2, Sky), 0.8f)
        << name;
    // The car's pedals on the right and the scene's map button at the top right.
    EXPECT_GT(Share(*shot, FromBottomRight(90, 150), 3, Green), 0.8f) << name << ": the gas pedal";
    EXPECT_GT(Share(*shot, FromTopRight(30, 26), 3, Panel), 0.8f) << name << ": the map button";
    // The speedometer's figure (white on its dark panel) is on screen.
    EXPECT_GT(
        Share(*shot, {static_cast<float>(width_) / 2 - 10 * Scale(), FromBottomRight(0, 72).y}, 12, Light),
        0.05f)
        << name << ": the speed";
  }
};

TEST_F(FreeRoamShots, TheDriveAtFullSize) {
  ASSERT_TRUE(Drive(1280, 720));
  CheckDrive("drive_1280x720");
}

TEST_F(FreeRoamShots, TheDriveOnASmallScreen) {
  ASSERT_TRUE(Drive(800, 480));
  CheckDrive("drive_800x480");
}

TEST_F(FreeRoamShots, TheBigMapShowsTheLandWithItsIconsUnderItsControls) {
  ASSERT_TRUE(Drive(960, 540));
  Ok("click /DriveCanvas/SceneControls/Map");
  Ok("wait 3.5");
  ASSERT_EQ(Value("get /MapCameraRig MaxMapCameraLocation.isActive"), true);
  auto shot = Shot("big_map");
  Entity* mapCam = world().FindByPath("/MapCameraRig/MapCamera");
  ASSERT_NE(mapCam, nullptr);
  const Camera* cam = mapCam->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  auto at = [&](const std::string& path) {
    Entity* e = world().FindByPath(path);
    EXPECT_NE(e, nullptr) << path;
    return e ? OnScreen(*cam, e->transform().position()) : Vec2(0, 0);
  };
  // The channel between the two ferry landings is water; the service icon is orange.
  Vec2 west = at("/MapIcons/Landing WestPier"), east = at("/MapIcons/Landing EastPier");
  EXPECT_GT(east.x - west.x, 10.0f);
  Vec2 channel = (west + east) * 0.5f + Vec2(0, 40);
  EXPECT_GT(Share(*shot, channel, 2, Water), 0.8f) << "the channel at " << channel.x << ", " << channel.y;
  // (an orange disc with a white spanner across it).
  Vec2 service = at("/MapIcons/Service Town Service");
  EXPECT_GT(Share(*shot, service, 3, Orange), 0.2f)
      << "the service icon at " << service.x << ", " << service.y;
  auto icon = [](Color c) { return Light(c) || (c.r > 0.6f && c.r > c.g && c.r > c.b); };
  EXPECT_GT(Share(*shot, service, 2, icon), 0.9f);
  // West of the channel, land: not water, not the sky behind the map.
  Vec2 land = west - Vec2(60, 0);
  EXPECT_GT(Share(*shot, land, 2, [](Color c) { return c.g > c.b; }), 0.8f);
  // The map's own close button; the driving controls are gone.
  EXPECT_GT(Share(*shot, FromTopRight(28, 86), 2, Orange), 0.8f);
  EXPECT_LT(Share(*shot, FromBottomRight(90, 150), 3, Green), 0.2f);
  // Closed: the rig flies back down and the drive is on screen again.
  Ok("click /MapCanvas/Close");
  Ok("wait 4");
  ASSERT_EQ(Value("get /MapCameraRig MaxMapCameraLocation.isCalled"), false);
  CheckDrive("after_map");
}

// Photo mode on the map, from the car's own PHOTO button: the photo interface alone over
// the view, each filter's picture saved at the window's size and unlike the others, and
// DONE giving back the drive as it was.
TEST_F(FreeRoamShots, PhotoModeSavesAPictureOfEachFilterAndGivesTheDriveBack) {
  namespace fs = std::filesystem;
  World::Options o = WithSeed();
  o.dataDir = test::KeptDir("freeroam-photo");
  fs::remove_all(o.dataDir + "/DCIM");
  const std::string folder = o.dataDir + "/DCIM/Camera/";
  ASSERT_TRUE(Drive(960, 540, o));
  Ok("click \"/Piccolo(Clone)/CarCanvas/Switches/Photo\"");
  Ok("frames 2");
  EXPECT_EQ(Value("get /PhotoCamera activeSelf"), true);
  EXPECT_EQ(Value("get \"/Main Camera\" activeSelf"), false);
  EXPECT_EQ(Value("get /DriveCanvas/SceneControls activeSelf"), false);
  EXPECT_EQ(Value("get /PhotoCanvas/PhotoControls activeSelf"), true);
  Ok("click /PhotoCanvas/PhotoControls/Tools/FreezeOn");
  EXPECT_EQ(Value("render get timeScale"), 0.0);
  Ok("click /PhotoCanvas/PhotoControls/Tools/Filters");
  EXPECT_EQ(Value("get /PhotoCamera PostProcessing.enabled"), true);

  auto* mgr = world().FindByPath("/PhotoCanvas")->GetComponent<CaptureScreenshotMgr>();
  ASSERT_NE(mgr, nullptr);
  std::vector<std::shared_ptr<Texture>> pictures;
  for (int k = 1; k <= 6; ++k) {
    Ok("click /PhotoCanvas/PhotoControls/FiltersPanel/Filter" + std::to_string(k));
    Ok("frames 2");
    Ok("click /PhotoCanvas/PhotoControls/Capture");
    Ok("frames 3");
    mgr->FinishWrites();
    const std::string shown = Value("text /PhotoCanvas/PhotoControls/SavedTo").get<std::string>();
    std::vector<uint8_t> bytes;
    // The address on screen is the file's real path; no capture replaced another.
    ASSERT_NE(shown.find(folder), std::string::npos) << shown;
    const std::string file = shown.substr(shown.find(folder));
    ASSERT_TRUE(ReadFileBytes(file, bytes)) << file;
    auto t = std::make_shared<Texture>(0, 0);
    ASSERT_TRUE(t->LoadImage(bytes)) << file;
    EXPECT_EQ(t->width(), 960);
    EXPECT_EQ(t->height(), 540);
    pictures.push_back(t);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 6);
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) {
      double sum = 0;
      const auto& x = pictures[a]->data();
      const auto& y = pictures[b]->data();
      for (size_t i = 0; i < x.size(); ++i) sum += std::abs(int(x[i]) - int(y[i]));
      EXPECT_GT(sum / (255.0 * static_cast<double>(x.size())), 0.01)
          << "filters " << a + 1 << " and " << b + 1;
    }

  Ok("click /PhotoCanvas/PhotoControls/TopBar/Exit");
  Ok("frames 2");
  EXPECT_EQ(Value("get /PhotoCamera activeSelf"), false);
  EXPECT_EQ(Value("get \"/Main Camera\" activeSelf"), true);
  EXPECT_EQ(Value("get /DriveCanvas/SceneControls activeSelf"), true);
  EXPECT_EQ(Value("get /PhotoCanvas/PhotoControls activeSelf"), false);
  EXPECT_EQ(Value("render get timeScale"), 1.0);
  EXPECT_EQ(Value("get /PhotoCanvas/PhotoControls/Tools/FreezeOn activeSelf"), true);
  CheckDrive("after_photo");
}

}  // namespace
}  // namespace kc
