// Photo mode in the real window (SDL's off-screen driver): the pictures it saves are
// the window's size, each of the six filters gives a picture of its own, the glitch
// effect changes the picture, and the developer key saves screenshots named by an
// identifier. The pictures are kept (photo-<test>/DCIM/Camera under the tests' folder)
// for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "photo/CaptureScreenshotMgr.h"
#include "photo/GlitchCameraShader.h"
#include "photo/PhotoCamera.h"
#include "photo/PhotoMode.h"
#include "photo/screenshotsdev.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"
#include "support/WindowWorld.h"

namespace kc::test {
namespace {

namespace fs = std::filesystem;

// Mean difference of two pictures of one size, 0..1 per channel.
double MeanDifference(const Texture& a, const Texture& b) {
  // The loop takes its length from the first picture, so the second must hold at least as many
  // bytes. Dividing by 255 times the byte count scales the result: if every byte differs by 51,
  // the answer is 51 / 255 = 0.2.
  double sum = 0;
  for (size_t i = 0; i < a.data().size(); ++i) sum += std::abs(int(a.data()[i]) - int(b.data()[i]));
  return sum / (255.0 * static_cast<double>(a.data().size()));
}

// A file that can't be read or decoded is recorded as a failure, but the caller still gets a
// texture and never a null pointer. Decoding is skipped when reading failed.
std::shared_ptr<Texture> ReadPng(const std::string& file) {
  std::vector<uint8_t> bytes;
  auto t = std::make_shared<Texture>(0, 0);
  EXPECT_TRUE(ReadFileBytes(file, bytes) && t->LoadImage(bytes)) << file;
  return t;
}

// Opens a window on a small lit scene with a car, and puts the camera, its effect and the capture
// button in it. Each test changes one thing and compares the files that come out.
class PhotoRender : public ::testing::Test, public WindowWorld {
 protected:
  static constexpr int kW = 1280, kH = 720;
  PhotoRender() : WindowWorld("photo-render") {}
  void SetUp() override {
    // The folder carries the running test's name, so one test's pictures don't overwrite
    // another's. Pictures from an earlier run are deleted next, because a test counts the files in
    // the folder.
    data = KeptDir(std::string("photo-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data + "/DCIM");
    World::Options o = WithSeed();
    o.dataDir = data;
    // A failed ASSERT returns from here, so nothing below runs without a window and its world.
    ASSERT_TRUE(OpenWindow(kW, kH, o));
    World& w = world();
    Entity* sun = w.CreateEntity("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    Box("Ground", {0, -0.1f, 0}, {60, 0.2f, 60}, Color(0.35f, 0.5f, 0.3f, 1));
    Entity* car = Box("Car", {0, 0.6f, 0}, {2, 1, 4}, Color(0.85f, 0.1f, 0.1f, 1));
    Box("Cabin", {0, 1.3f, -0.3f}, {1.8f, 0.6f, 2}, Color(0.2f, 0.25f, 0.3f, 1));
    Box("Lamp", {3, 1, 3}, {1, 2, 1}, Color::White(), "Unlit/Color");  // bright: it glows
    Box("Crate", {-3, 0.5f, 2}, {1, 1, 1}, Color(0.9f, 0.8f, 0.2f, 1));
    Box("Wall", {0, 1.5f, 8}, {12, 3, 0.5f}, Color(0.3f, 0.4f, 0.9f, 1));

    Entity* camObj = w.CreateEntity("PhotoCamera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    effect = camObj->AddComponent<PostProcessing>();
    orbit = camObj->AddComponent<PhotoCamera>();
    // The target is set by hand, since no entity here has the "Player" tag. The camera keeps a
    // target that is already set.
    orbit->CarTarget = car;
    orbit->distance = 9;
    // This must come before the first frame: the orbit takes its starting angles from the
    // transform, here pitch 20 and yaw 35, and then places the camera itself.
    camObj->transform().SetEulerAngles({20, 35, 0});

    Entity* hud = w.CreateEntity("DriveCanvas");
    hud->AddComponent<Canvas>();
    photo = hud->AddComponent<PhotoMode>();
    photo->PhotoCamera = camObj;
    for (int i = 0; i < PhotoMode::kFilters; ++i)
      photo->filters[static_cast<size_t>(i)] =
          w.assets().Load<PostProcessProfile>("postfx/photo/Filter" + std::to_string(i + 1) + ".post");
    Entity* label = w.CreateEntity("SavedAt", hud);
    auto* rt = label->AddComponent<RectTransformUI>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {640, 30};
    rt->sizeDelta = {1200, 40};
    saved = label->AddComponent<Text>();
    saved->fontSize = 20;
    capture = hud->AddComponent<CaptureScreenshotMgr>();
    capture->text1 = saved;
    // The components start in these frames, so each test begins with the camera already in its
    // orbit.
    Ok("frames 2");
  }
  // Each box gets a material of its own, so setting one box's colour can't change another's.
  Entity* Box(const std::string& name, Vec3 at, Vec3 size, Color c, const char* shader = "Standard") {
    Entity* e = world().CreateEntity(name);
    e->transform().SetPosition(at);
    e->transform().SetLocalScale(size);
    auto* r = e->AddComponent<MeshRenderer>();
    r->primitive = "Cube";
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    r->SetSharedMaterial(m);
    return e;
  }
  // Presses the photo button and waits for the file; its picture.
  std::shared_ptr<Texture> Picture() {
    // The order matters: ask for the picture, run a frame, then wait for the writing to finish
    // before looking at the results. The newest result is the one just taken.
    capture->CaptureScreenshot();
    Ok("frames 1");
    capture->FinishWrites();
    EXPECT_FALSE(capture->results().empty());
    // Without a good result an empty 0 x 0 texture goes back, so reading the last element of an
    // empty list is avoided and the caller's size checks fail instead.
    if (capture->results().empty() || !capture->results().back().ok) return std::make_shared<Texture>(0, 0);
    EXPECT_EQ(saved->text, "image save address" + capture->results().back().path);
    return ReadPng(capture->results().back().path);
  }

  std::string data;
  PostProcessing* effect = nullptr;
  PhotoCamera* orbit = nullptr;
  PhotoMode* photo = nullptr;
  Text* saved = nullptr;
  CaptureScreenshotMgr* capture = nullptr;
};

TEST_F(PhotoRender, EachFilterSavesAPictureOfItsOwn) {
  std::vector<std::shared_ptr<Texture>> looks;
  effect->SetEnabled(false);
  // The unfiltered picture takes index 0, so filter i ends up at looks[i + 1].
  looks.push_back(Picture());  // no filter
  effect->SetEnabled(true);
  for (int i = 0; i < PhotoMode::kFilters; ++i) {
    photo->FilterSwitchet(i);
    looks.push_back(Picture());
  }
  // Sizes and formats are asserted before any comparison, because MeanDifference walks both
  // pictures byte by byte.
  for (const auto& t : looks) {
    ASSERT_EQ(t->width(), kW);
    ASSERT_EQ(t->height(), kH);
    EXPECT_EQ(t->format(), Texture::Format::RGB8);
  }
  // Seven pictures make 21 pairs. The bound of 0.02 is about 5 of 255 levels on average, so a
  // filter that did nothing would fail against the unfiltered picture.
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b)
      EXPECT_GT(MeanDifference(*looks[a], *looks[b]), 0.02) << "look " << a << " and look " << b;
  // Noir has no colour left.
  const Texture& noir = *looks[2];
  // The steps of 37 and 41 sample 20 rows by 32 columns, 640 pixels, instead of all 921,600. Grey
  // means equal channels, with two levels allowed for rounding.
  for (int y = 0; y < kH; y += 37)
    for (int x = 0; x < kW; x += 41) {
      const Color c = noir.GetPixel(x, y);
      EXPECT_NEAR(c.r, c.g, 2 / 255.0f);
      EXPECT_NEAR(c.g, c.b, 2 / 255.0f);
    }
  // One unfiltered picture and six filtered ones; a capture that overwrote an earlier file would
  // lower the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(data + "/DCIM/Camera"), fs::directory_iterator{}), 7);
}

TEST_F(PhotoRender, TheGlitchChangesThePicture) {
  effect->SetEnabled(false);
  const auto plain = Picture();
  auto* glitch = orbit->entity().AddComponent<GlitchCameraShader>();
  glitch->WhiteNoiseIntensity = 1;
  const auto glitched = Picture();
  EXPECT_GT(MeanDifference(*plain, *glitched), 0.01);
  glitch->SetEnabled(false);  // no material: the picture passes unchanged
  const auto again = Picture();
  // The bound is about half a level of 255 per channel, far below the 0.01 that the glitch had to
  // exceed.
  EXPECT_LT(MeanDifference(*plain, *again), 0.002);
}

TEST_F(PhotoRender, TheDeveloperKeySavesScreenshotsNamedByAnIdentifier) {
  const std::string folder = data + "/dev/";
  // The folder is emptied and made anew, so the two files counted below can only come from this
  // run.
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto* dev = world().CreateEntity("Dev")->AddComponent<screenshotsdev>();
  dev->path = folder;
  dev->size = 2;
  for (int i = 0; i < 2; ++i) {
    // The frame after each tap lets the key press be handled before the next one.
    Ok("key tap K");
    Ok("frames 1");
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 2u);
  // The form is a random (version 4) UUID: the third group starts with 4 and the fourth with 8, 9,
  // a or b. regex_match needs the whole file name to fit.
  const std::regex form("screenshot [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.png");
  for (const std::string& n : names) EXPECT_TRUE(std::regex_match(n, form)) << n;
  EXPECT_NE(names[0], names[1]);
  const auto shot = ReadPng(folder + names[0]);
  // A size of 2 doubles each side of the window: 2560 x 1440.
  EXPECT_EQ(shot->width(), 2 * kW);
  EXPECT_EQ(shot->height(), 2 * kH);
  EXPECT_EQ(dev->path, folder);
  // A relative path is under the data folder, its folder made on the way.
  fs::remove_all(data + "/Screenshots");
  // Its folder was just removed, so finding one file there shows that the component created the
  // folder too.
  dev->path = "Screenshots/";
  dev->size = 1;
  Ok("key tap K");
  Ok("frames 1");
  EXPECT_EQ(std::distance(fs::directory_iterator(data + "/Screenshots"), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace kc::test
