// The picture's quality features in the real window (SDL's off-screen driver under ctest):
// small scenes built in code, each showing one fault that the feature keeps away, checked
// in the pixels of a screenshot taken as the game takes one. Each case also draws the
// scene with the feature off where that shows the fault, so the check is known to see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "support/WindowWorld.h"

namespace kc {
namespace {

class PictureTest : public ::testing::Test, public test::WindowWorld {
 protected:
  static constexpr int kW = 320, kH = 180;
  PictureTest() : WindowWorld("render-picture") {}
  void SetUp() override {
    ASSERT_TRUE(OpenWindow(kW, kH));
    Entity* cam = world().CreateEntity("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -5});
    camera_ = cam->AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color(0, 0, 0.6f, 1);
    // The settings every case starts from: the high level without what blurs or moves.
    PictureSettings s = RenderQuality::Levels()[3];
    s.dynamicResolution = false;
    s.bloom = false;
    Quality(world()).settings() = s;
  }
  PictureSettings& Picture() { return Quality(world()).settings(); }

  Entity* Sun(float intensity, Vec3 euler = {50, -30, 0}) {
    Entity* e = world().CreateEntity("Sun");
    e->transform().SetEulerAngles(euler);
    auto* l = e->AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = intensity;
    return e;
  }
  MeshRenderer* Shape(const std::string& name, const std::string& primitive, Vec3 pos,
                      std::shared_ptr<Material> m) {
    Entity* e = world().CreateEntity(name);
    e->transform().SetPosition(pos);
    auto* r = e->AddComponent<MeshRenderer>();
    r->primitive = primitive;
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  static std::shared_ptr<Material> Made(const std::string& shader, Color c) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    return m;
  }
  // Pixels of a rectangle (x0, y0 inclusive, x1, y1 exclusive; y from the top) that pass.
  template <class F>
  static int Count(const Texture& t, int x0, int y0, int x1, int y1, F&& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(t.GetPixel(x, y)) ? 1 : 0;
    return n;
  }
  static float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

  Camera* camera_ = nullptr;
};

// A white square turned by a few degrees over the blue background: its slanted edges are
// where stair steps show. Anti-aliased, the pixels along them take in-between colours.
TEST_F(PictureTest, SlantedEdgesAreSmoothedByEachAntiAliasingMode) {
  MeshRenderer* quad = Shape("Square", "Cube", {0, 0, 0}, Made("Unlit/Color", Color::White()));
  quad->transform().SetLocalScale({2.5f, 2.5f, 0.1f});
  quad->transform().SetEulerAngles({0, 0, 7});
  auto between = [](Color c) { return c.r > 0.15f && c.r < 0.85f; };
  struct Case {
    AntiAliasing aa;
    int least, most;
  };
  // Off: the edge is only white or blue (the count stays near zero); each filter grey-steps
  // it over the length of the four edges (about 400 pixels).
  for (const Case& c : {Case{AntiAliasing::Off, 0, 20}, Case{AntiAliasing::Fxaa, 120, 2000},
                        Case{AntiAliasing::Msaa2, 120, 2000}, Case{AntiAliasing::Msaa4, 150, 2000}}) {
    Picture().antiAliasing = c.aa;
    auto shot = Shot("edge_aa" + std::to_string(static_cast<int>(c.aa)));
    const int n = Count(*shot, 0, 0, kW, kH, between);
    EXPECT_GE(n, c.least) << "anti-aliasing " << static_cast<int>(c.aa);
    EXPECT_LE(n, c.most) << "anti-aliasing " << static_cast<int>(c.aa);
  }
}

// A floor of one-texel black and white stripes across the view, out to the horizon. Far away many
// stripes fall into one pixel: filtered from the mipmaps they average to grey; without
// mipmaps every pixel picks one stripe, and the rows of the far floor flicker between
// black and white (moiré).
TEST_F(PictureTest, AStripedFloorTurnsGreyInTheDistanceInsteadOfMoire) {
  auto stripes = std::make_shared<Texture>(64, 64, Texture::Format::RGB8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) stripes->SetPixel(x, y, y % 2 ? Color::White() : Color::Black());
  stripes->Apply();
  auto m = Made("Unlit/Texture", Color::White());
  m->SetTexture("_MainTex", stripes);
  m->SetTextureScaleOffset("_MainTex", {40, 40, 0, 0});
  MeshRenderer* floor = Shape("Floor", "Plane", {0, -1, 60}, m);
  floor->transform().SetLocalScale({12, 1, 12});
  camera_->transform().SetEulerAngles({4, 0, 0});
  // Multisampling would hide some of the moiré: this is the textures' own filtering.
  Picture().antiAliasing = AntiAliasing::Off;
  // The far floor: a band of rows just under the horizon, across the middle.
  auto spread = [&](const Texture& shot) {
    float lo = 1, hi = 0, sum = 0;
    int n = 0;
    for (int y = kH / 2 + 2; y < kH / 2 + 12; ++y)
      for (int x = kW / 4; x < kW * 3 / 4; ++x) {
        const float l = Luma(shot.GetPixel(x, y));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
        sum += l;
        ++n;
      }
    return std::make_pair(hi - lo, sum / static_cast<float>(n));
  };
  auto filtered = Shot("floor_mipmapped");
  auto [range, mean] = spread(*filtered);
  EXPECT_LT(range, 0.35f) << "the far stripes should be an even grey";
  EXPECT_GT(mean, 0.3f);
  EXPECT_LT(mean, 0.9f);

  stripes->filter = Texture::Filter::Bilinear;
  stripes->Apply();
  auto aliased = Shot("floor_no_mipmaps");
  EXPECT_GT(spread(*aliased).first, 0.6f) << "without mipmaps the check should see the moiré";
}

// Lit white under a bright sun and strong ambient: linear light goes beyond white, and
// the filmic curve rolls it off below pure white where clamping blows it out.
TEST_F(PictureTest, BrightLightRollsOffBelowPureWhiteWithToneMapping) {
  Sun(2.5f, {10, 0, 0});
  world().System<RenderSettings>().ambientLight = Color(0.8f, 0.8f, 0.8f, 1);
  auto m = Made("Standard", Color::White());
  m->SetFloat("_Glossiness", 0.2f);
  Shape("Panel", "Cube", {0, 0, 0}, m)->transform().SetLocalScale({3, 2, 0.1f});
  auto blown = [](Color c) { return c.r > 0.995f && c.g > 0.995f && c.b > 0.995f; };
  const int x0 = kW / 2 - 30, x1 = kW / 2 + 30, y0 = kH / 2 - 20, y1 = kH / 2 + 20;
  auto mapped = Shot("bright_tonemapped");
  EXPECT_EQ(Count(*mapped, x0, y0, x1, y1, blown), 0);
  // Still a bright panel, not a grey one.
  EXPECT_GT(Luma(mapped->GetPixel(kW / 2, kH / 2)), 0.8f);

  Picture().toneMapping = false;
  auto clamped = Shot("bright_clamped");
  EXPECT_GT(Count(*clamped, x0, y0, x1, y1, blown), (x1 - x0) * (y1 - y0) / 2);
}

// A red car paint on a ball, with the metal flake at 0 and at 1 (and the exposure the
// garage uses): the flake must leave it red and no darker.
TEST_F(PictureTest, CarPaintWithFullMetalFlakeStaysItsColour) {
  Sun(1.2f);
  world().System<RenderSettings>().ambientLight = Color(0.35f, 0.35f, 0.38f, 1);
  auto paint = Made("Kitcar/Car Paint", Color(0.8f, 0.05f, 0.04f, 1));
  paint->SetFloat("_Glossiness", 0.8f);
  Shape("Ball", "Sphere", {0, 0, 0}, paint)->transform().SetLocalScale(Vec3(3));
  auto red = [](Color c) { return c.r > 0.25f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; };
  auto measure = [&](const std::string& name, int& redCount, float& luma) {
    auto shot = Shot(name);
    const int x0 = kW / 2 - 40, x1 = kW / 2 + 40, y0 = kH / 2 - 40, y1 = kH / 2 + 40;
    redCount = Count(*shot, x0, y0, x1, y1, red);
    float sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += Luma(shot->GetPixel(x, y));
    luma = sum / static_cast<float>((x1 - x0) * (y1 - y0));
  };
  int plainRed = 0, flakeRed = 0;
  float plainLuma = 0, flakeLuma = 0;
  paint->SetFloat("_Metallic", 0);
  measure("paint_flake0", plainRed, plainLuma);
  paint->SetFloat("_Metallic", 1);
  measure("paint_flake1", flakeRed, flakeLuma);
  const int area = 80 * 80;
  EXPECT_GT(plainRed, area * 8 / 10);
  EXPECT_GT(flakeRed, area * 8 / 10) << "metal flake 1 must keep the paint red";
  EXPECT_GE(flakeLuma, plainLuma * 0.95f) << "metal flake must not darken the paint";
}

// A livery over a red paint: its blue stripe keeps its own blue (not darkened or tinted by
// the paint), and where the livery is white the paint shows.
TEST_F(PictureTest, ALiveryKeepsItsOwnColoursOverThePaint) {
  Sun(1.2f, {30, 0, 0});
  world().System<RenderSettings>().ambientLight = Color(0.4f, 0.4f, 0.4f, 1);
  auto livery = std::make_shared<Texture>(64, 64, Texture::Format::RGB8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) livery->SetPixel(x, y, x < 32 ? Color(0.1f, 0.3f, 0.9f, 1) : Color::White());
  livery->Apply();
  auto paint = Made("Kitcar/Car Paint", Color(0.8f, 0.05f, 0.04f, 1));
  paint->SetTexture("_MainTex", livery);
  paint->SetFloat("_Metallic", 0.5f);
  Shape("Panel", "Quad", {0, 0, 0}, paint)->transform().SetLocalScale({4, 3, 1});
  camera_->transform().SetPosition({0, 0, -4});
  auto shot = Shot("livery");
  // The quad faces the camera; which half is the stripe depends on the picture's mapping,
  // so both halves are read and one must be blue, the other red.
  auto blue = [](Color c) { return c.b > 0.5f && c.b > 1.6f * c.r && c.b > 1.2f * c.g; };
  auto red = [](Color c) { return c.r > 0.4f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; };
  const int y0 = kH / 2 - 20, y1 = kH / 2 + 20;
  const int left = kW / 2 - 50, mid = kW / 2, right = kW / 2 + 50;
  const int half = 45 * 40;
  const int blueL = Count(*shot, left, y0, mid - 5, y1, blue),
            blueR = Count(*shot, mid + 5, y0, right, y1, blue);
  const int redL = Count(*shot, left, y0, mid - 5, y1, red), redR = Count(*shot, mid + 5, y0, right, y1, red);
  const bool stripeLeft = blueL > blueR;
  EXPECT_GT(stripeLeft ? blueL : blueR, half * 7 / 10) << "the livery's blue";
  EXPECT_GT(stripeLeft ? redR : redL, half * 7 / 10) << "the paint where the livery is white";
}

}  // namespace
}  // namespace kc
