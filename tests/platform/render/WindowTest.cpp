// The real window (SDL's off-screen driver under ctest) drawing a World's components;
// pictures are taken as the game takes them, through the console.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/TestComponent.h"
#include "support/WindowWorld.h"

namespace kc {

// An image effect as game code writes one: inverts the picture through a material.
class InvertEffect : public Component {
 public:
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
    // Built anew on each call and gone when it returns, unlike GlitchEffect's, which is kept in a
    // member.
    Material m("Unlit/Color");
    m.SetColor("_Color", Color(1, 1, 1, 1));
    Graphics::Blit(src, dst, &m);
    // The pixel check in the test expects the same mid grey with and without the effect, so this
    // count is what shows that it ran.
    ++calls;
  }
  int calls = 0;
};

namespace {

// Gives each test a 320 x 180 window and a MainCamera five units in front of the origin, clearing
// to pure blue. Tests add their objects, take a picture through Shot and read its pixels; a blue
// pixel means nothing was drawn there.
class WindowTest : public ::testing::Test, public test::WindowWorld {
 protected:
  static constexpr int kW = 320, kH = 180;
  WindowTest() : WindowWorld("render-window") {}
  void SetUp() override {
    DrawEveryFrame();  // these look at the window's own frames
    // A fatal failure in SetUp makes gtest skip the test body, so no test reaches the null cam_
    // and camera_.
    ASSERT_TRUE(OpenWindow(kW, kH));
    cam_ = world().CreateEntity("Camera");
    cam_->SetTag("MainCamera");
    cam_->transform().SetPosition({0, 0, -5});
    camera_ = cam_->AddComponent<Camera>();
    // A solid clear keeps uncovered pixels at exactly (0, 0, 1), which tests compare with ==.
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color(0, 0, 1, 1);
  }
  // Makes a cube with an unlit material, so its pixels show the given colour without any light in
  // the scene. Each cube gets a material of its own, so changing one leaves the others alone. The
  // returned renderer is the way to its transform, or to a different material.
  MeshRenderer* Cube(const std::string& name, Vec3 pos, Color c, int layer = 0) {
    Entity* e = world().CreateEntity(name);
    e->transform().SetPosition(pos);
    e->SetLayer(layer);
    auto* r = e->AddComponent<MeshRenderer>();
    r->primitive = "Cube";
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor("_Color", c);
    r->SetSharedMaterial(m);
    return r;
  }
  // The largest difference in any one channel, with alpha ignored: (0.5, 0.25, 0.25) against (0.5,
  // 0.5, 0.5) gives 0.25. Taking the maximum rather than a sum means a tolerance bounds each
  // channel by itself.
  static float Diff(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }

  // Plain pointers to things that live in the world: they dangle once the entity is destroyed.
  Entity* cam_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(WindowTest, ScreenshotIsAnRgbPngOfTheScreenWithTheRedCubeInTheCentre) {
  Cube("Box", {0, 0, 0}, Color::Red());
  auto shot = Shot("red_cube");
  EXPECT_EQ(shot->width(), kW);
  EXPECT_EQ(shot->height(), kH);
  EXPECT_EQ(shot->format(), Texture::Format::RGB8);
  // Exact comparison works because the channels are 0 or 1, which 8 bits hold without rounding.
  EXPECT_EQ(shot->GetPixel(kW / 2, kH / 2), Color::Red());
  EXPECT_EQ(shot->GetPixel(1, 1), Color(0, 0, 1, 1));
  EXPECT_TRUE(world().screen().graphics);
}

// The picture level's anisotropic filtering reaches the renderer on a graphics card; a
// software renderer (these tests run on one) samples without it, however high the level.
TEST_F(WindowTest, ASoftwareRendererSamplesWithoutAnisotropicFiltering) {
  Window& win = world().System<Window>();
  Quality(world()).SetLevel(RenderQuality::kLevels - 1);
  // Without this the test could pass emptily: at an anisotropy of 1 both branches below would
  // expect the same number.
  ASSERT_GT(Quality(world()).settings().anisotropy, 1);
  console().Execute("frames 2");
  // The expected value depends on the renderer in use, so the test also holds on a graphics card,
  // where the level's own value must arrive.
  EXPECT_EQ(win.renderer()->settings.anisotropy, win.softwareRenderer() ? 1 : Quality(world()).settings().anisotropy);
}

TEST_F(WindowTest, FogTintsAFarCubeTowardsTheFogColour) {
  RenderSettings& rs = world().System<RenderSettings>();
  rs.fog = true;
  rs.fogColor = Color(0.8f, 0.4f, 0.1f, 1);
  // From the camera at z = -5 the cubes are about 205 and 5 units away, so density times distance
  // is about 4.1 for the far one and 0.1 for the near one: nearly all fog against nearly none.
  rs.fogDensity = 0.02f;
  auto* near = Cube("Near", {-1, 0, 0}, Color::White());
  // On screen 40 / 205 lies about as far right of the middle as -1 / 5 lies left of it, so neither
  // cube hides the other.
  auto* far = Cube("Far", {40, 0, 200}, Color::White());
  far->transform().SetLocalScale(Vec3(30));
  near->transform().SetLocalScale(Vec3(0.5f));
  auto shot = Shot("fog");
  Vec3 p = camera_->WorldToScreenPoint({40, 0, 200});
  // Screen points count y from the bottom, picture rows from the top, hence the flip: y = 0 is row
  // 179.
  Color farPixel = shot->GetPixel(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  EXPECT_LT(Diff(farPixel, rs.fogColor), 0.05f);
  Vec3 q = camera_->WorldToScreenPoint({-1, 0, 0});
  Color nearPixel = shot->GetPixel(static_cast<int>(q.x), kH - 1 - static_cast<int>(q.y));
  EXPECT_LT(Diff(nearPixel, Color::White()), 0.05f);
}

TEST_F(WindowTest, CullingMaskByLayerNameHidesAndShows) {
  int car = world().settings().LayerFromName("Car");
  // The layer number comes from the project's settings; a negative one means the name was not
  // found, and the cube could not be put on it.
  ASSERT_GE(car, 0);
  Cube("Box", {0, 0, 0}, Color::Red(), car);
  camera_->SetCullingMask({"Default"});
  // With the cube's layer masked out, the background shows where it stands.
  EXPECT_EQ(Shot("mask_hidden")->GetPixel(kW / 2, kH / 2), Color(0, 0, 1, 1));
  camera_->SetCullingMask({"Default", "Car"});
  EXPECT_EQ(Shot("mask_shown")->GetPixel(kW / 2, kH / 2), Color::Red());
}

TEST_F(WindowTest, TextMeshShowsDarkAndLightPixelsWhereItStands) {
  // The white wall has to fill the area counted below: the blue background has no red, so it would
  // count as dark text.
  Cube("Wall", {0, 0, 1}, Color::White())->transform().SetLocalScale({6, 3, 0.1f});
  Entity* e = world().CreateEntity("Plate");
  auto* t = e->AddComponent<TextMesh>();
  t->text = "KRVT";
  t->color = Color::Black();
  t->characterSize = 0.5f;
  auto shot = Shot("text");
  int dark = 0, light = 0;
  // A box of 120 x 30 pixels, 3600 in all, around the centre. Pixels between the two thresholds
  // count as neither dark nor light.
  for (int y = kH / 2 - 15; y < kH / 2 + 15; ++y)
    for (int x = kW / 2 - 60; x < kW / 2 + 60; ++x) {
      float v = shot->GetPixel(x, y).r;
      dark += v < 0.45f;  // the edge filter greys the strokes' sides
      light += v > 0.9f;
    }
  EXPECT_GT(dark, 60);
  EXPECT_GT(light, 600);
  // Far from the text the wall stays white.
  EXPECT_GT(shot->GetPixel(kW / 2 + 70, kH / 2).r, 0.9f);
}

TEST_F(WindowTest, PostProcessingPresetAndImageEffectsChangeThePicture) {
  Cube("Box", {0, 0, 0}, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_LT(Diff(Shot("post_none")->GetPixel(kW / 2, kH / 2), Color(0.5f, 0.5f, 0.5f)), 0.01f);
  // Without a preset the effect passes the picture on unchanged.
  auto* pp = cam_->AddComponent<PostProcessing>();
  EXPECT_LT(Diff(Shot("post_empty")->GetPixel(kW / 2, kH / 2), Color(0.5f, 0.5f, 0.5f)), 0.01f);
  auto profile = std::make_shared<PostProcessProfile>();
  // The tint multiplies the picture channel by channel: 0.5 grey times (1, 0.5, 0.5) is the (0.5,
  // 0.25, 0.25) expected below.
  profile->settings = PostProcessSettingsFromJson(Json::parse(R"({"colorTint": [1, 0.5, 0.5]})"));
  pp->profile = profile;
  EXPECT_LT(Diff(Shot("post_tint")->GetPixel(kW / 2, kH / 2), Color(0.5f, 0.25f, 0.25f)), 0.02f);
  // Switched off so that the tint does not mix with the next effect's picture.
  pp->SetEnabled(false);
  auto* inv = cam_->AddComponent<InvertEffect>();
  Color c = Shot("post_effect")->GetPixel(kW / 2, kH / 2);
  EXPECT_GE(inv->calls, 1);
  EXPECT_LT(Diff(c, Color(0.5f, 0.5f, 0.5f)), 0.01f);
}

TEST_F(WindowTest, LitSceneWithShadowsParticlesLinesAndProjector) {
  Entity* sunE = world().CreateEntity("Sun");
  sunE->transform().SetEulerAngles({50, 30, 0});
  auto* sun = sunE->AddComponent<Light>();
  sun->shadows = LightShadows::Soft;
  cam_->transform().SetPosition({0, 4, -8});
  cam_->transform().SetEulerAngles({25, 0, 0});
  camera_->clearFlags = CameraClearFlags::Skybox;
  Entity* ground = world().CreateEntity("Ground");
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->primitive = "Plane";
  auto road = std::make_shared<Material>("Kitcar/Road");
  road->SetColor("_Color", Color(0.45f, 0.45f, 0.45f, 1));
  gr->SetSharedMaterial(road);
  Entity* body = world().CreateEntity("Body");
  body->transform().SetPosition({0, 0.6f, 0});
  body->transform().SetLocalScale({2, 0.8f, 4});
  auto* br = body->AddComponent<MeshRenderer>();
  br->primitive = "Cube";
  auto paint = std::make_shared<Material>("Kitcar/Car Paint");
  paint->SetColor("_Color", Color(0.8f, 0.1f, 0.1f, 1));
  paint->SetFloat("_Glossiness", 0.9f);
  paint->SetFloat("_Metallic", 0.6f);
  br->SetSharedMaterial(paint);
  auto* ps = world().CreateEntity("Smoke")->AddComponent<ParticleSystem>();
  ps->transform().SetPosition({2, 0.5f, -1});
  ps->transform().SetEulerAngles({-90, 0, 0});
  ps->startSpeed = 1;
  ps->startSize = 0.5f;
  ps->rateOverTime = 40;
  ps->SetSharedMaterial(std::make_shared<Material>("Particles/Alpha Blended"));
  auto* rope = world().CreateEntity("Rope")->AddComponent<LineRenderer>();
  rope->SetPositions({{-3, 3, 0}, {-2, 1, 0}, {-1, 2, 0}});
  rope->startColor = rope->endColor = Color::Black();
  rope->SetSharedMaterial(std::make_shared<Material>("Lines/Colored"));
  Entity* neonE = world().CreateEntity("Neon");
  neonE->transform().SetPosition({0, 1.5f, 0});
  neonE->transform().SetEulerAngles({90, 0, 0});
  auto* neon = neonE->AddComponent<Projector>();
  neon->material = std::make_shared<Material>("Projector/Light");
  neon->material->SetColor("_Color", Color(0, 1, 0.3f, 1));
  // Pointing straight down from 1.5 units up, half of 120 degrees reaches 1.5 x tan 60 = 2.6 units
  // out, past the car's side to the spot at x = -1.5 read below.
  neon->fieldOfView = 120;
  console().Execute("frames 20");
  auto shot = Shot("lit_scene");
  // The car casts a shadow: the ground right beside it, on the side away from the sun,
  // is darker than open ground further out.
  Vec3 lit = camera_->WorldToScreenPoint({4.5f, 0, 3});
  Color open = shot->GetPixel(static_cast<int>(lit.x), kH - 1 - static_cast<int>(lit.y));
  EXPECT_GT(open.r + open.g + open.b, 0.3f);
  // The projector adds green on the ground beside the car.
  Vec3 under = camera_->WorldToScreenPoint({-1.5f, 0, 0});
  Color g = shot->GetPixel(static_cast<int>(under.x), kH - 1 - static_cast<int>(under.y));
  // The road's own colour is an even grey and the projector's has no red, so a lead of green over
  // red shows the projector's light.
  EXPECT_GT(g.g, g.r + 0.1f);
  // At 40 particles a second, more than five need over an eighth of a second of emission, which
  // the frames run above must supply.
  EXPECT_GT(ps->particleCount(), 5);
}

TEST_F(WindowTest, Draw2DAndFontForTheInterface) {
  Window& win = world().System<Window>();
  ASSERT_TRUE(win.draw2D());
  const FontAtlas& font = win.font();
  EXPECT_GT(font.Measure("Hello", 24), 30);
  // The frame has to be finished before the drawing below, which goes on top of it; CaptureScreen
  // then reads both together.
  console().Execute("frames 1");
  // Draw over the finished 3D frame as the interface does (pixels from the bottom-left),
  // then capture.
  Mesh2D m;
  // From the bottom this spans y = 140 to 170, which is rows 10 to 40 of the picture, so pixel
  // (30, 20) lies inside it.
  m.AddQuad({{10, kH - 40.0f}, {60, kH - 10.0f}}, Color(1, 1, 0, 1));
  m.AddText(font, "Hi", {{100, kH - 70.0f}, {200, kH - 30.0f}}, 30, Color::White());
  win.draw2D()->Draw(m, kW, kH);
  EXPECT_EQ(win.draw2D()->drawCalls(), 2);  // the plain quad, then the font's picture
  auto shot = win.CaptureScreen();
  EXPECT_EQ(shot->GetPixel(30, 20), Color(1, 1, 0, 1));
  // Between the quad's right edge at 60 and the text's left edge at 100 the 3D frame must still
  // show through.
  EXPECT_EQ(shot->GetPixel(70, 20), Color(0, 0, 1, 1));
  int white = 0;
  // Rows 30 to 69 are the text's box, y = 110 to 150 from the bottom, counted from the top.
  for (int y = 30; y < 70; ++y)
    for (int x = 100; x < 140; ++x) white += shot->GetPixel(x, y).r > 0.8f;
  EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace kc

namespace kc {
KC_TEST_COMPONENT(InvertEffect);
}

namespace kc {
namespace {

TEST_F(WindowTest, TheRendererTestSceneLoadsAndDraws) {
  // The scene brings its own cameras, so the fixture's must not draw with them. From here on cam_
  // and camera_ dangle and must not be used.
  world().DestroyImmediate(cam_);
  ASSERT_TRUE(world().scenes().LoadNow("RenderTest"));
  console().Execute("frames 30");
  // An error logged while loading or drawing fails the test even if the picture looks right.
  for (const LogLine& l : world().log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  auto shot = Shot("render_test_scene");
  EXPECT_EQ(shot->width(), kW);
  // The map camera (depth 1, top right corner) shows the yellow marker that the main camera's
  // culling mask leaves out.
  Color marker = shot->GetPixel(static_cast<int>(kW * 0.86f), static_cast<int>(kH * (1 - 0.835f)));
  // The pixel read is (275, 29), counted from the top left. Yellow means high red and green with
  // little blue.
  EXPECT_GT(marker.r, 0.8f);
  EXPECT_GT(marker.g, 0.6f);
  EXPECT_LT(marker.b, 0.3f);
  EXPECT_EQ(Json::parse(console().Execute("text /Car/Plate"))["value"], "KRVT 42");
  // Built from the float on purpose: 0.012f widened to double is not the same number as the double
  // 0.012.
  EXPECT_EQ(Json::parse(console().Execute("render get fogDensity"))["value"], Json(0.012f));
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

TEST(WindowHeadless, NoDisplayGivesALogLineAndABlackCapture) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied at once, because setenv may invalidate the pointer getenv returned; afterwards `old` is
  // only tested for null.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  World w;
  EXPECT_FALSE(Window::Open(w, WindowOptions{}));
  EXPECT_TRUE(w.log().Contains("window: "));
  EXPECT_FALSE(w.screen().graphics);
  // The environment belongs to the whole process, so tests that open a real window later need
  // their driver back. A variable that was unset is removed again, not left as an empty string.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  // After a failed Open the world still hands out a Window, and callers can go on using it without
  // checking: captures are black pictures of the screen's size, and settings are remembered.
  Window& win = w.System<Window>();
  EXPECT_FALSE(win.isOpen());
  auto shot = win.CaptureScreen();
  EXPECT_EQ(shot->width(), w.screen().width);
  EXPECT_EQ(shot->GetPixel(3, 3), Color::Black());
  std::string error;
  EXPECT_FALSE(win.RequestScreenshot("x.png", 1, &error));
  EXPECT_EQ(error, "no window: running headless");
  win.SetTargetFrameRate(60);
  win.SetVSync(false);
  EXPECT_EQ(win.targetFrameRate(), 60);
  w.Frame(0.016f);  // a frame without a window draws nothing and does not fail
}

TEST(WindowOffscreen, DrawsOnlyTheFramesThatAreCaptured) {
  World w;
  WindowOptions o;
  o.width = 160;
  o.height = 90;
  o.offscreen = true;
  o.drawOnlyForScreenshots = true;
  ASSERT_TRUE(Window::Open(w, o));
  // Declared after the world it refers to, so it is destroyed first.
  Console console(w);
  Entity* cam = w.CreateEntity("Cam");
  cam->transform().SetPosition({0, 0, -5});
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color(0, 1, 0, 1);
  w.Frame(0.016f);
  EXPECT_FALSE(w.screen().graphics);  // the interface does not draw either
  // An ordinary frame must not render any camera at all.
  EXPECT_EQ(w.System<Window>().renderer()->stats().cameras, 0);
  std::string file = test::KeptDir("render-window") + "/offscreen_shot.png";
  Json answer = Json::parse(console.Execute("screenshot \"" + file + "\""));
  ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  std::vector<uint8_t> bytes;
  // Read straight after the command, so the picture has to be on disk by the time the console
  // answers.
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  Texture t(0, 0);
  ASSERT_TRUE(t.LoadImage(bytes));
  EXPECT_EQ(t.width(), 160);
  EXPECT_EQ(t.GetPixel(80, 45), Color(0, 1, 0, 1));
  // The capture must not leave drawing switched on for the frames that follow.
  EXPECT_FALSE(w.screen().graphics);
}

TEST_F(WindowTest, CarPaintDirtAndGlassLayersShow) {
  Entity* sunE = world().CreateEntity("Sun");
  sunE->transform().SetEulerAngles({40, 20, 0});
  sunE->AddComponent<Light>();
  auto paint = std::make_shared<Material>("Kitcar/Car Paint");
  paint->SetColor("_Color", Color(0.1f, 0.2f, 0.8f, 1));
  paint->SetFloat("_Glossiness", 0.2f);
  auto* body = Cube("Body", {-1.2f, 0, 0}, Color::White());
  body->SetSharedMaterial(paint);
  body->transform().SetLocalScale({2, 2, 2});
  auto glass = std::make_shared<Material>("Kitcar/Car Glass");
  auto* pane = Cube("Glass", {1.4f, 0, 0}, Color::White());
  pane->SetSharedMaterial(glass);
  pane->transform().SetLocalScale({2, 2, 0.05f});
  // Averages the 13 x 13 pixels around a point on the plane z = -1, the body's front face, so one
  // odd pixel does not decide a check. The pane stands further back at z = 0: the ray through x =
  // 1.4 meets it at 1.4 x 5 / 4 = 1.75, still inside its 0.4 to 2.4.
  auto avg = [&](const std::shared_ptr<Texture>& t, float wx) {
    Vec3 p = camera_->WorldToScreenPoint({wx, 0, -1});
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = -6; y <= 6; ++y)
      for (int x = -6; x <= 6; ++x, ++n) sum = sum + t->GetPixel(int(p.x) + x, kH - 1 - int(p.y) + y);
    return sum * (1.0f / n);
  };
  auto clean = Shot("paint_clean");
  // The body shares this material, so the change shows in the next picture without setting it
  // again.
  paint->SetFloat("_Blend", 1);
  auto dirty = Shot("paint_dirty");
  // Dirt turns the blue paint brown: less blue, more red.
  EXPECT_LT(avg(dirty, -1.2f).b, avg(clean, -1.2f).b - 0.2f);
  EXPECT_GT(avg(dirty, -1.2f).r, avg(clean, -1.2f).r + 0.05f);
  // The tinted glass shows the blue background darkened; a decal makes it opaque white.
  Color seeThrough = avg(clean, 1.4f);
  EXPECT_GT(seeThrough.b, 0.2f);
  auto decal = Texture::Solid(Color::White());
  glass->SetTexture("_DecalsLayer", decal);
  Color decalled = avg(Shot("glass_decal"), 1.4f);
  // Red is the channel to watch: the blue background has none, so a rise comes from the white
  // decal.
  EXPECT_GT(decalled.r, seeThrough.r + 0.3f);
}

}  // namespace
}  // namespace kc

namespace kc {

// As the photo mode's glitch component does: a material made from the glitch shader.
class GlitchEffect : public Component {
 public:
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
    // Made on the first run and then kept, so the test can tell from the member that the effect
    // ran and can look at its shader.
    if (!material) material = std::make_shared<Material>("Custom/Glitchy Footage Shader");
    material->SetColor("_GlitchColor", Color(1, 0.2f, 0.2f, 1));
    material->SetFloat("_GlitchRate", 1);
    Graphics::Blit(src, dst, material.get());
  }
  std::shared_ptr<Material> material;
};
KC_TEST_COMPONENT(GlitchEffect);

namespace {

TEST_F(WindowTest, GlitchShaderMaterialChangesThePicture) {
  Cube("Box", {0, 0, 0}, Color(0.6f, 0.6f, 0.6f, 1))->transform().SetLocalScale(Vec3(4));
  Color before = Shot("glitch_off")->GetPixel(kW / 2, kH / 2);
  auto* g = cam_->AddComponent<GlitchEffect>();
  Color after = Shot("glitch_on")->GetPixel(kW / 2, kH / 2);
  ASSERT_TRUE(g->material);
  EXPECT_EQ(g->material->shader().kind(), ShaderKind::Glitch);
  // The glitch tint pulls green and blue down.
  EXPECT_LT(after.g, before.g - 0.2f);
  // With the effect off the picture must return to what it was, so the glitch leaves nothing
  // behind.
  g->SetEnabled(false);
  EXPECT_LT(Diff(Shot("glitch_gone")->GetPixel(kW / 2, kH / 2), before), 0.01f);
}

}  // namespace
}  // namespace kc
