// Draws hand-built frames in a real (hidden, off-screen) window and checks pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

// Owns the window, the GPU resources and the renderer for one test. A test fills a RenderFrame by
// hand, passes it to Draw and checks pixels of the returned picture. GoogleTest makes a new
// fixture for each test, so renderer settings and statistics do not carry over.
class SceneRendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  void SetUp() override {
    // Set before the window is created, since SDL picks its video driver when it starts. A driver
    // already chosen in the environment is kept, which allows a run on a real display.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window_ = GlWindow::Create(o, &error);
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on with a null
    // renderer.
    ASSERT_TRUE(window_) << error;
    // Made after the window, because OpenGL objects need a current context. The renderer comes
    // last since it is built on these resources.
    gpu_ = std::make_unique<GpuResources>();
    renderer_ = std::make_unique<SceneRenderer>(*gpu_);
    cube_ = Mesh::Primitive(PrimitiveType::Cube);
  }
  // The reverse of SetUp: the renderer goes before the resources it was given, and both before the
  // window whose context they need.
  void TearDown() override {
    renderer_.reset();
    gpu_.reset();
    window_.reset();
  }
  // Stands on the -Z side and looks along +Z with no rotation, so the origin falls on the middle
  // pixel. The blue background tells an empty pixel from a drawn one.
  CameraItem Camera(Vec3 pos = {0, 0, -5}) {
    CameraItem c = PerspectiveCamera(pos, Quat(1, 0, 0, 0), 60, float(kW) / kH, 0.3f, 1000);
    c.clearFlags = CameraClearFlags::SolidColor;
    c.background = Color(0, 0, 1, 1);
    return c;
  }
  // The item keeps bare pointers to the mesh and the material. The material must outlive every
  // Draw of the frame, so do not pass a temporary.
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
    // Asks for the size in real pixels, which on a scaled display can differ from the size the
    // window was created with.
    window_->DrawableSize(w, h);
    renderer_->Render(f, w, h);
    // Read before the swap: afterwards the contents of the back buffer are undefined.
    auto t = GlWindow::ReadPixels(0, 0, w, h);
    window_->Swap();
    if (const char* dir = std::getenv("KC_SHOT_DIR")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      // The counter keeps several pictures from one test apart: the first is saved with 0 after
      // the test's name, the next with 1.
      t->SavePNG(std::string(dir) + "/" + info->name() + std::to_string(shots_++) + ".png");
    }
    return t;
  }
  // Compares red, green and blue only; alpha is left out.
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
  // The other checks work out pixel positions from kW and kH, which holds only if the picture
  // really has that width.
  ASSERT_EQ(shot->width(), kW);
  ExpectNear(shot->GetPixel(kW / 2, kH / 2), Color::Red(), 0.01f, "centre");
  ExpectNear(shot->GetPixel(2, 2), Color(0, 0, 1), 0.01f, "corner shows the background");
}

TEST_F(SceneRendererTest, SurfacesAtOneDepthDrawInTheOrderTheFrameListsThem) {
  // Two cubes of different materials in one place: the one listed later is seen, whichever
  // material happens to lie first in memory.
  Material red("Unlit/Color"), green("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  green.SetColor("_Color", Color(0, 1, 0, 1));
  // Both orders are tried because the two materials keep their addresses: a renderer that sorted
  // ties by address would get one of the two rounds wrong.
  for (bool greenLast : {true, false}) {
    RenderFrame f;
    f.cameras.push_back(Camera());
    const Material& first = greenLast ? red : green;
    const Material& last = greenLast ? green : red;
    f.draws = {Cube(first, {0, 0, 0}), Cube(last, {0, 0, 0})};
    ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), last.GetColor("_Color"), 0.01f, greenLast ? "green last" : "red last");
  }
}

TEST_F(SceneRendererTest, FogTintsFarObjectsTowardsTheFogColour) {
  Material white("Unlit/Color");
  RenderFrame f;
  f.cameras.push_back(Camera());
  DrawItem near = Cube(white, {-0.8f, 0, 0});
  DrawItem far = Cube(white, {12, 0, 60});
  // Scaling on the right of the matrix grows the cube about its own centre, which stays at (12, 0,
  // 60).
  far.model = glm::scale(far.model, Vec3(8));
  f.draws = {near, far};
  f.environment.fog = true;
  f.environment.fogColor = Color(0.2f, 0.6f, 0.3f, 1);
  f.environment.fogDensity = 0.03f;
  auto shot = Draw(f);
  // The near cube is almost white, the far one almost the fog colour.
  Color n = shot->GetPixel(kW / 2 - 40, kH / 2);
  EXPECT_GT(n.r, 0.85f);
  // At 60 degrees one unit of slope is about 90 / tan 30 = 156 pixels. The far cube's front face
  // spans x from 8 to 16 at distance 61, about 20 to 41 pixels right of the centre, so 33 lies on
  // it. The near cube's face covers about 10 to 45 pixels on the left, which is why 40 was read
  // there.
  Color fc = shot->GetPixel(kW / 2 + 33, kH / 2);
  ExpectNear(fc, Color(0.2f, 0.6f, 0.3f), 0.12f, "far cube");
}

TEST_F(SceneRendererTest, CullingMaskHidesALayer) {
  Material red("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  RenderFrame f;
  CameraItem cam = Camera();
  // All bits but bit 8: the camera sees every layer except the cube's. The second draw below turns
  // the mask round and shows layer 8 alone.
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
  // Clears the depth but keeps the colours, so this camera draws over the base camera's picture.
  // Without the cleared depth the red cube would hide the green one behind it.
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
  // Held in a local because the draw item has only a bare pointer to it; the mesh must live until
  // the last Draw.
  auto plane = Mesh::Primitive(PrimitiveType::Plane);
  g.mesh = plane.get();
  g.material = &ground;
  f.draws.push_back(g);
  DrawItem caster = Cube(box, {0, 2, 0});
  // A thin slab two units wide, two above the ground. With the sun straight overhead its shadow
  // covers -1 to 1 in x and z, so the point at z = -0.8 is inside. The camera's line to that point
  // passes the slab's height at about z = -2.5, clear of its edge.
  caster.model = glm::scale(caster.model, Vec3(2, 0.2f, 2));
  f.draws.push_back(caster);
  LightItem sun;
  sun.type = LightType::Directional;
  sun.direction = {0, -1, 0};
  sun.shadows = true;
  f.lights.push_back(sun);
  f.environment.ambient = Color(0.2f, 0.2f, 0.2f, 1);
  sun.intensity = 0.6f;
  // push_back stored a copy of the light, so the value must be set on the one in the frame.
  f.lights.back().intensity = 0.6f;
  // A ground point under the caster that the camera sees in front of it.
  Vec4 clip = cam.projection * cam.view * Vec4(0, 0, -0.8f, 1);
  // Clip space divided by w runs from -1 to 1; halving and adding 0.5 makes it 0 to 1 across the
  // picture. In the next line y is subtracted instead, because pixel rows count from the top.
  int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
  int py = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
  float shadowed = Draw(f)->GetPixel(px, py).r;
  // draws[1] is the slab. Only its shadow mode changes between the three pictures, so any
  // difference at this pixel comes from the shadow.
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
  // The camera item stores the address of the settings, so they must outlive the Draw.
  cam.effects.push_back({&tint, nullptr});
  f.cameras.push_back(cam);
  f.draws.push_back(Cube(white, {0, 0, 0}));
  // A white surface times the tint gives the tint itself, so the expected colour can be read
  // straight from colorTint.
  ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), Color(1, 0.5f, 0.25f), 0.02f, "tinted");
}

TEST_F(SceneRendererTest, StarDomeShowsByItsColourAlphaOverTheSky) {
  Material stars("Kitcar/Stars");
  auto sphere = Mesh::Primitive(PrimitiveType::Sphere);
  RenderFrame f;
  // The camera sits at the dome's centre and sees it from inside; the pitch of -30 tilts the view
  // upwards, as positive angles look down.
  CameraItem cam = PerspectiveCamera({0, 0, 0}, EulerToQuat({-30, 0, 0}), 60, float(kW) / kH, 0.3f, 1000);
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.background = Color::Black();
  f.cameras.push_back(cam);
  DrawItem d;
  d.mesh = sphere.get();
  d.material = &stars;
  d.model = glm::scale(Mat4(1.0f), Vec3(800));
  f.draws.push_back(d);
  auto count = [&] {
    auto shot = Draw(f);
    int bright = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) bright += shot->GetPixel(x, y).r > 0.3f;
    return bright;
  };
  // The frame holds a pointer to this material, so changing its colour here affects the next count
  // without rebuilding the frame.
  stars.SetColor("_Color", Color(1, 1, 1, 0));
  EXPECT_EQ(count(), 0);
  stars.SetColor("_Color", Color(1, 1, 1, 1));
  // Stars are tiny, so a few pixels must do: more than 20 out of 320 x 180 = 57600.
  EXPECT_GT(count(), 20);
}

TEST_F(SceneRendererTest, PointAndSpotLightsLightWhatIsNearAndInsideTheirCone) {
  Material ground("Standard");
  ground.SetFloat("_Glossiness", 0);
  auto plane = Mesh::Primitive(PrimitiveType::Plane);
  RenderFrame f;
  CameraItem cam = PerspectiveCamera({0, 8, 0}, EulerToQuat({90, 0, 0}), 60, float(kW) / kH, 0.3f, 100);
  cam.clearFlags = CameraClearFlags::SolidColor;
  f.cameras.push_back(cam);
  DrawItem g;
  g.mesh = plane.get();
  g.material = &ground;
  f.draws.push_back(g);
  // With black ambient, any brightness on the ground comes from the lamp being checked.
  f.environment.ambient = Color::Black();
  // Gives the red value at the pixel where a world point appears, by projecting it with the
  // frame's camera. The point must be in view, since nothing limits the pixel position.
  auto at = [&](Vec3 p, const std::shared_ptr<Texture>& shot) {
    Vec4 c = cam.projection * cam.view * Vec4(p, 1);
    return shot->GetPixel(int((c.x / c.w * 0.5f + 0.5f) * kW), int((0.5f - c.y / c.w * 0.5f) * kH)).r;
  };
  LightItem point;
  point.type = LightType::Point;
  point.position = {-2, 1, 0};
  point.range = 3;
  point.intensity = 2;
  f.lights = {point};
  auto shot = Draw(f);
  EXPECT_GT(at({-2, 0, 0}, shot), 0.5f);   // under the lamp
  // The lamp is 4.5 away sideways and 1 up, a distance of about 4.6 against a range of 3.
  EXPECT_LT(at({2.5f, 0, 0}, shot), 0.02f);  // beyond its range
  LightItem spot = point;
  spot.type = LightType::Spot;
  spot.position = {0, 3, 0};
  spot.direction = {0, -1, 0};
  spot.range = 6;
  // The whole opening of the cone, 20 degrees to each side: from height 3 it lights a circle of
  // radius 3 x tan 20 = 1.1. The point at x = 2.5 is 39.8 degrees off the axis, so reading 40 as
  // the half angle would wrongly let it in. Its distance of 3.9 is within the range of 6, so only
  // the cone can darken it.
  spot.spotAngle = 40;
  f.lights = {spot};
  shot = Draw(f);
  EXPECT_GT(at({0, 0, 0}, shot), 0.3f);     // in the cone
  EXPECT_LT(at({2.5f, 0, 0}, shot), 0.02f);  // outside it, though within range
}

TEST_F(SceneRendererTest, LinesParticlesAndTextDrawWhereTheyStand) {
  Material line("Lines/Colored"), smoke("Particles/Additive");
  line.SetColor("_Color", Color(0, 1, 0, 1));
  struct Case {
    const char* what;
    std::function<void(RenderFrame&)> add;
    Color want;
  };
  // A solid white atlas leaves the text's own colour unchanged, so the glyph shows as a plain
  // yellow square.
  auto atlas = Texture::Solid(Color::White());
  const Case cases[] = {
      {"line", [&](RenderFrame& f) {
         LineItem l;
         l.material = &line;
         l.points = {{-3, 0, 0}, {3, 0, 0}};
         l.startWidth = l.endWidth = 0.3f;
         f.lines.push_back(l);
       }, Color(0, 1, 0)},
      {"additive particle", [&](RenderFrame& f) {
         BillboardItem b;
         b.material = &smoke;
         b.particles.push_back({{0, 0, 0}, 2.0f, 0, Color(1, 0.5f, 0.25f, 1)});
         f.billboards.push_back(b);
       }, Color(1, 0.5f, 0.25f)},
      {"text glyph", [&](RenderFrame& f) {
         TextItem t;
         t.atlas = atlas.get();
         t.color = Color(1, 1, 0, 1);
         t.glyphs.push_back({{-0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}});
         f.texts.push_back(t);
       }, Color(1, 1, 0)},
  };
  for (const Case& c : cases) {
    RenderFrame f;
    CameraItem cam = Camera();
    // Additive drawing sums with what is behind it. Over the usual blue, the particle's blue of
    // 0.25 would come out as 1; over black its own colour remains.
    cam.background = Color::Black();
    f.cameras.push_back(cam);
    c.add(f);
    ExpectNear(Draw(f)->GetPixel(kW / 2, kH / 2), c.want, 0.05f, c.what);
  }
}

TEST_F(SceneRendererTest, InstancedCopiesLookLikeSeparateDraws) {
  // Same pictures whether six lit cubes share a material (one instanced draw) or each has
  // an equal material of its own (six plain draws).
  std::vector<std::unique_ptr<Material>> own;
  Material shared("Standard");
  RenderFrame f;
  f.cameras.push_back(Camera({0, 1, -8}));
  LightItem sun;
  sun.direction = glm::normalize(Vec3(0.3f, -1, 0.5f));
  f.lights.push_back(sun);
  auto sphere = Mesh::Primitive(PrimitiveType::Sphere);  // normals that non-uniform scale bends
  for (int i = 0; i < 6; ++i) {
    DrawItem d = Cube(shared, {(i - 2.5f) * 1.6f, 0, 0});
    d.mesh = sphere.get();
    // Rotation first and scale second in the matrix product means that each sphere is stretched
    // along its own axes and then turned. Each copy gets a different angle and height, from 0.5 to
    // 1.5, so a mix-up of instances or a wrong normal changes the picture.
    d.model = glm::rotate(d.model, 0.4f * i, glm::normalize(Vec3(1, 1, 0)));
    d.model = glm::scale(d.model, Vec3(1, 0.5f + 0.2f * i, 0.8f));
    f.draws.push_back(d);
  }
  auto instanced = Draw(f);
  // Checks the path as well as the pixels: if the first picture were also made of plain draws, the
  // comparison would prove nothing.
  EXPECT_GE(renderer_->stats().instanced, 6);
  for (auto& d : f.draws) {
    // Equal values at a different address are enough to break up the batch. Each material sits in
    // its own allocation, so the pointers in the frame stay valid while the vector grows.
    own.push_back(std::make_unique<Material>(shared));
    d.material = own.back().get();
  }
  auto separate = Draw(f);
  EXPECT_EQ(renderer_->stats().instanced, 0);
  int differing = 0;
  // Compares every byte of the two pictures. A difference of up to 2 out of 255 passes as rounding
  // between the two shader paths.
  for (size_t i = 0; i < instanced->data().size(); ++i)
    differing += std::abs(int(instanced->data()[i]) - int(separate->data()[i])) > 2;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

// Detail culling counts the window's pixels: a cube 1.73 m across (its bounding sphere)
// 80 m away covers about 3.4 of them, at any render scale.
TEST_F(SceneRendererTest, WhatIsSmallerThanTheLeastDetailIsNotDrawnWhateverTheRenderScale) {
  Material red("Unlit/Color");
  red.SetColor("_Color", Color::Red());
  struct Case {
    float minPixels;
    float renderScale;
    bool drawn;
  };
  // The cube covers about 1.73 / 80 x 156 = 3.4 window pixels, so limits of 1 and 2 draw it and 4
  // drops it. The case of 2 at half scale decides the rule: counted in render pixels the cube
  // would be only 1.7 and would vanish.
  for (const Case& c : {Case{1, 1, true}, Case{4, 1, false}, Case{4, 0.5f, false}, Case{2, 0.5f, true},
                        Case{2, 1, true}}) {
    renderer_->settings.minPixels = c.minPixels;
    renderer_->settings.renderScale = c.renderScale;
    RenderFrame f;
    f.cameras.push_back(Camera({0, 0, -80}));
    f.draws.push_back(Cube(red, {0, 0, 0}));
    Draw(f);
    // The frame has a single draw, so the count of culled items is 0 or 1. The statistics are read
    // instead of pixels, since something this small is a poor target for a colour check.
    EXPECT_EQ(renderer_->stats().culled, c.drawn ? 0 : 1) << c.minPixels << " px at scale " << c.renderScale;
  }
}

}  // namespace
}  // namespace kc
