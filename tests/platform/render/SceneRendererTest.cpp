// Draws hand-built frames in a real (hidden, off-screen) window and checks pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/GlWindow.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PostProcessSettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

namespace kc {
namespace {

class SceneRendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window_ = GlWindow::Create(o, &error);
    ASSERT_TRUE(window_) << error;
    gpu_ = std::make_unique<GpuResources>();
    renderer_ = std::make_unique<SceneRenderer>(*gpu_);
    cube_ = Mesh::Primitive(PrimitiveType::Cube);
  }
  void TearDown() override {
    renderer_.reset();
    gpu_.reset();
    window_.reset();
  }
  CameraItem Camera(Vec3 pos = {0, 0, -5}) {
    CameraItem c = PerspectiveCamera(pos, Quat(1, 0, 0, 0), 60, float(kW) / kH, 0.3f, 1000);
    c.clearFlags = CameraClearFlags::SolidColor;
    c.background = Color(0, 0, 1, 1);
    return c;
  }
  DrawItem Cube(const Material& m, Vec3 pos, int layer = 0) {
    DrawItem d;
    d.mesh = cube_.get();
    d.material = &m;
    d.model = glm::translate(Mat4(1.0f), pos);
    d.layer = layer;
    return d;
  }
  std::shared_ptr<Texture> Draw(const RenderFrame& f) {
    int w, h;
    window_->DrawableSize(w, h);
    renderer_->Render(f, w, h);
    auto t = GlWindow::ReadPixels(0, 0, w, h);
    window_->Swap();
    if (const char* dir = std::getenv("KC_SHOT_DIR")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      t->SavePNG(std::string(dir) + "/" + info->name() + std::to_string(shots_++) + ".png");
    }
    return t;
  }
  static void ExpectNear(Color got, Color want, float tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
  }

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GpuResources> gpu_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::shared_ptr<Mesh> cube_;
  int shots_ = 0;
};

TEST_F(SceneRendererTest, RedUnlitCubeInTheCentre) {
  Material red("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  RenderFrame f;
  f.cameras.push_back(Camera());
  f.draws.push_back(Cube(red, {0, 0, 0}));
  auto shot = Draw(f);
  ASSERT_EQ(shot->width(), kW);
  ExpectNear(shot->GetPixel(kW / 2, kH / 2), Color::Red(), 0.01f, "centre");
  ExpectNear(shot->GetPixel(2, 2), Color(0, 0, 1), 0.01f, "corner shows the background");
}

TEST_F(SceneRendererTest, FogTintsFarObjectsTowardsTheFogColour) {
  Material white("Unlit/Color");
  RenderFrame f;
  f.cameras.push_back(Camera());
  DrawItem near = Cube(white, {-0.8f, 0, 0});
  DrawItem far = Cube(white, {12, 0, 60});
  far.model = glm::scale(far.model, Vec3(8));
  f.draws = {near, far};
  f.environment.fog = true;
  f.environment.fogColor = Color(0.2f, 0.6f, 0.3f, 1);
  f.environment.fogDensity = 0.03f;
  auto shot = Draw(f);
  // The near cube is almost white, the far one almost the fog colour.
  Color n = shot->GetPixel(kW / 2 - 40, kH / 2);
  EXPECT_GT(n.r, 0.85f);
  Color fc = shot->GetPixel(kW / 2 + 33, kH / 2);
  ExpectNear(fc, Color(0.2f, 0.6f, 0.3f), 0.12f, "far cube");
}

TEST_F(SceneRendererTest, CullingMaskHidesALayer) {
  Material red("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  RenderFrame f;
  CameraItem cam = Camera();
  cam.cullingMask = ~(1 << 8);
  f.cameras.push_back(cam);
  f.draws.push_back(Cube(red, {0, 0, 0}, 8));
  ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), Color(0, 0, 1), 0.01f, "hidden layer");
  f.cameras[0].cullingMask = 1 << 8;
  ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), Color::Red(), 0.01f, "shown layer");
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrder) {
  Material red("Unlit/Color"), green("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  green.SetColor("_Color", Color(0, 1, 0, 1));
  RenderFrame f;
  CameraItem top = Camera();
  top.depth = 5;
  top.cullingMask = 1 << 1;
  top.clearFlags = CameraClearFlags::Depth;
  CameraItem base = Camera();
  base.depth = -1;
  base.cullingMask = 1;
  f.cameras = {top, base};  // out of order on purpose
  f.draws = {Cube(red, {0, 0, 0}, 0), Cube(green, {0, 0, 3}, 1)};
  // The green cube is behind the red one, but its camera draws later over a cleared depth.
  ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), Color(0, 1, 0), 0.01f, "overlay camera");
}

TEST_F(SceneRendererTest, SunShadowDarkensTheGroundUnlessShadowsAreOff) {
  Material ground("Standard"), box("Standard");
  ground.SetFloat("_Glossiness", 0);
  box.SetFloat("_Glossiness", 0);
  RenderFrame f;
  CameraItem cam = PerspectiveCamera({0, 6, -6}, EulerToQuat({45, 0, 0}), 60, float(kW) / kH, 0.3f, 200);
  f.cameras.push_back(cam);
  DrawItem g;
  auto plane = Mesh::Primitive(PrimitiveType::Plane);
  g.mesh = plane.get();
  g.material = &ground;
  f.draws.push_back(g);
  DrawItem caster = Cube(box, {0, 2, 0});
  caster.model = glm::scale(caster.model, Vec3(2, 0.2f, 2));
  f.draws.push_back(caster);
  LightItem sun;
  sun.type = LightType::Directional;
  sun.direction = {0, -1, 0};
  sun.shadows = true;
  f.lights.push_back(sun);
  f.environment.ambient = Color(0.2f, 0.2f, 0.2f, 1);
  sun.intensity = 0.6f;
  f.lights.back().intensity = 0.6f;
  // A ground point under the caster that the camera sees in front of it.
  Vec4 clip = cam.projection * cam.view * Vec4(0, 0, -0.8f, 1);
  int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
  int py = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
  float shadowed = Draw(f)->GetPixel(px, py).r;
  f.draws[1].shadows = ShadowCastingMode::Off;
  float lit = Draw(f)->GetPixel(px, py).r;
  EXPECT_LT(shadowed, lit - 0.3f) << "shadowed " << shadowed << " lit " << lit;
  // Shadows only: the caster is invisible but still darkens the ground.
  f.draws[1].shadows = ShadowCastingMode::ShadowsOnly;
  auto shot = Draw(f);
  EXPECT_NEAR(shot->GetPixel(px, py).r, shadowed, 0.02f);
}

TEST_F(SceneRendererTest, PostProcessingTintShiftsTheColour) {
  Material white("Unlit/Color");
  PostProcessSettings tint;
  tint.colorTint = Color(1, 0.5f, 0.25f, 1);
  RenderFrame f;
  CameraItem cam = Camera();
  cam.effects.push_back({&tint, nullptr});
  f.cameras.push_back(cam);
  f.draws.push_back(Cube(white, {0, 0, 0}));
  ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), Color(1, 0.5f, 0.25f), 0.02f, "tinted");
}

}  // namespace
}  // namespace kc
