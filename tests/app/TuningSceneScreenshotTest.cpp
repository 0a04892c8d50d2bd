// The garage scene in the real window (SDL's off-screen driver under ctest), driven through
// the console as a player would, with pixels checked where the car's parts are on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/TempDir.h"
#include "support/WindowWorld.h"

namespace kc {
namespace {

class TuningSceneShots : public ::testing::Test, public test::WindowWorld {
 protected:
  static constexpr int kW = 960, kH = 540;

  TuningSceneShots() : WindowWorld("tuning-scene") {}
  void SetUp() override { ASSERT_TRUE(OpenWindow(kW, kH)); }

  // Paints car 0 through the store and opens the garage.
  void OpenGarage(const std::vector<std::string>& prefs) {
    for (const std::string& p : prefs) Ok("pref set " + p);
    Ok("load TuningScene");
    Ok("framelen 0.02");
    Ok("frames 3");
  }
  Entity& At(const std::string& path) {
    Entity* e = world().FindByPath(path);
    EXPECT_NE(e, nullptr) << path;
    return *e;
  }
  // Where a point of an object (in its own space) is on the last screenshot, y from the top.
  Vec2 OnScreen(const std::string& path, Vec3 local = {0, 0, 0}) {
    Camera* cam = Camera::Main(world());
    EXPECT_NE(cam, nullptr);
    Vec3 world = At(path).transform().TransformPoint(local);
    Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, static_cast<float>(kH) - 1 - p.y};
  }
  // A point on a generated panel's surface, in its own space: (x, z) at the height of the
  // vertex nearest to it seen from above; x, z default to the middle of the panel.
  Vec3 SurfacePoint(const std::string& path, std::optional<float> x = {}, std::optional<float> z = {}) {
    auto* r = At(path).GetComponent<MeshRenderer>();
    EXPECT_NE(r, nullptr);
    auto mesh = r ? r->resolvedMesh() : nullptr;
    if (!mesh || mesh->vertices.empty()) return {0, 0, 0};
    const Vec3 c = mesh->bounds().center();
    const float px = x.value_or(c.x), pz = z.value_or(c.z);
    Vec3 best = mesh->vertices.front();
    float bestD = 1e30f;
    for (const Vec3& v : mesh->vertices) {
      float d = (v.x - px) * (v.x - px) + (v.z - pz) * (v.z - pz) - v.y * 1e-3f;  // the top face wins ties
      if (d < bestD) {
        bestD = d;
        best = v;
      }
    }
    return {px, best.y, pz};
  }
  static bool Red(Color c) { return c.r > 0.3f && c.r > 2.2f * c.g && c.r > 2.2f * c.b; }
  static bool Dark(Color c) { return std::max({c.r, c.g, c.b}) < 0.22f; }
  // Carbon weave: a dark grey without colour (the clear coat mirrors the room's light).
  static bool Carbon(Color c) {
    return std::max({c.r, c.g, c.b}) < 0.32f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.06f;
  }
};

TEST_F(TuningSceneShots, ShowroomShowsThePaintedCarOnTheTurntableUnderTheCatalogue) {
  OpenGarage({"float 0RedMat 0.85", "float 0GreenMat 0.08", "float 0BlueMat 0.05"});
  auto shot = Shot("showroom");
  ASSERT_EQ(shot->width(), kW);
  // The body's flank above the sill, seen from the front left: the paint's colour.
  Vec2 flank = OnScreen("/CarRig/Turntable/Car_Piccolo", {0, 0.62, 0});
  EXPECT_GT(flank.x, kW * 0.3f);
  EXPECT_LT(flank.x, kW * 0.85f);
  EXPECT_GT(Share(*shot, flank, 6, Red), 0.6f) << "at " << flank.x << ", " << flank.y;
  // The catalogue panel is drawn over the room on the left; the buy button is green.
  EXPECT_GT(Share(*shot, {kW * 0.12f, kH * 0.75f}, 4, Dark), 0.8f);
  Color buy = shot->GetPixel(kW / 2, kH - 52);
  EXPECT_GT(buy.g, 0.5f);
  EXPECT_LT(buy.r, 0.3f);
  // Next: another car, still black on an empty store.
  Ok("click /Canvas/MenuGui/Next");
  auto next = Shot("showroom_next");
  Vec2 other = OnScreen("/CarRig/Turntable/Car_Strada", {0, 0.65, 0});
  EXPECT_LT(Share(*next, other, 6, Red), 0.05f);
}

TEST_F(TuningSceneShots, BodyShopShowsAFittedCarbonHoodWhereThePaintedOneWas) {
  OpenGarage({"float 0RedMat 0.85", "float 0GreenMat 0.08", "float 0BlueMat 0.05", "int Piccolo_Hood_2 1",
              "int 0HoodSelected 2"});
  Ok("click /Canvas/MenuGui/ToBodyShop");
  Ok("frames 2");
  Ok("click /Canvas/SkipButtons/SkipToBody");
  Ok("frames 2");
  auto carbon = Shot("bodyshop_carbon_hood");
  const std::string panel = "/CarRig/Turntable/Car_Piccolo/Hoods/Hood2_Carbon/Panel";
  Vec2 hood = OnScreen(panel, SurfacePoint(panel));
  EXPECT_GT(Share(*carbon, hood, 3, Carbon), 0.8f) << "at " << hood.x << ", " << hood.y;
  // The body shop's panel is up: the fit button (the hood is bought) on the right.
  Color fit = carbon->GetPixel(kW - 60, kH - 52);
  EXPECT_GT(fit.b, 0.5f);
  // Back to the stock hood: the paint is there again.
  Ok("call /GarageManager TuningController.NextTuningCategory");
  Ok("call /GarageManager TuningController.NextTuningCategory");
  Ok("call /GarageManager TuningController.NextTuningCategory");
  Ok("call /GarageManager TuningController.PreviousTuningPart");
  Ok("call /GarageManager TuningController.PreviousTuningPart");
  auto stock = Shot("bodyshop_stock_hood");
  Vec2 again = OnScreen(panel, SurfacePoint(panel));
  EXPECT_GT(Share(*stock, again, 3, Red), 0.8f) << "at " << again.x << ", " << again.y;
}

TEST_F(TuningSceneShots, PaintShopShowsLiveryTintedWindowsAndNeon) {
  OpenGarage({});
  Ok("click /Canvas/MenuGui/ToPaintShop");
  Ok("frames 2");
  Ok("click /Canvas/SkipButtons/SkipToPaint");
  const std::string panels = "/Canvas/PaintTuningGui/Side/BodySection/PaintCanvas/";
  Ok("call " + panels + "BodyPaintPanel/BodyPicker ColorPicker.SetColor [0.95,0.95,0.95,1]");
  Ok("call " + panels + "WindowsPaintPanel/WindowsPicker ColorPicker.SetColor [0.05,0.45,0.1,0.85]");
  Ok("call " + panels + "NeonPaintPanel/NeonPicker ColorPicker.SetColor [0.1,0.4,1,1]");
  Ok("call /GarageManager ChangeColor.SetLivery 1");
  Ok("frames 30");
  auto shot = Shot("paintshop");
  // The windscreen shows the green tint.
  Vec2 glass = OnScreen("/CarRig/Turntable/Car_Piccolo", {0.25f, 1.15f, 0.6f});
  EXPECT_GT(Share(*shot, glass, 3, [](Color c) { return c.g > c.r * 1.4f && c.g > c.b * 1.3f; }), 0.6f)
      << "at " << glass.x << ", " << glass.y;
  // The white body wears the striped livery: across the bonnet, a dark stripe on either side
  // of a white centre line, and white paint further out.
  const std::string hood = "/CarRig/Turntable/Car_Piccolo/Hoods/Hood0_Stock/Panel";
  auto white = [](Color c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
  auto stripe = [](Color c) { return std::max({c.r, c.g, c.b}) < 0.4f; };
  int darkLeft = 0, darkRight = 0;
  for (int k = 1; k <= 25; ++k) {
    float x = 0.01f * static_cast<float>(k);
    if (Share(*shot, OnScreen(hood, SurfacePoint(hood, x)), 0, stripe) > 0) ++darkRight;
    if (Share(*shot, OnScreen(hood, SurfacePoint(hood, -x)), 0, stripe) > 0) ++darkLeft;
  }
  EXPECT_GE(darkLeft, 3);
  EXPECT_GE(darkRight, 3);
  EXPECT_GT(Share(*shot, OnScreen(hood, SurfacePoint(hood, 0.0f)), 0, white), 0.5f);
  Vec2 beside = OnScreen(hood, SurfacePoint(hood, 0.4f));
  EXPECT_GT(Share(*shot, beside, 2, white), 0.6f) << "at " << beside.x << ", " << beside.y;
  // The neon light pools on the floor beside the car, on whichever side faces the camera.
  auto blue = [](Color c) { return c.b > c.r + 0.15f; };
  float left = Share(*shot, OnScreen("/CarRig/Turntable/Car_Piccolo", {-1.05f, 0.0f, -0.1f}), 2, blue);
  float right = Share(*shot, OnScreen("/CarRig/Turntable/Car_Piccolo", {1.05f, 0.0f, -0.1f}), 2, blue);
  EXPECT_GT(std::max(left, right), 0.6f) << left << " " << right;
}

// The paint shop under its bright lamps, with the interface hidden: the lamps and the white
// booth are bright but never clipped to pure white, and a red paint with the metal flake
// at 1 stays red over the body.
TEST_F(TuningSceneShots, PaintShopLightIsToneMappedAndFullFlakeKeepsThePaintRed) {
  OpenGarage({"float 0RedMat 0.8", "float 0GreenMat 0.06", "float 0BlueMat 0.05", "float 0MetalMat 1",
              "float 0GlossMat 0.9"});
  Ok("click /Canvas/MenuGui/ToPaintShop");
  Ok("frames 2");
  Ok("click /Canvas/SkipButtons/SkipToPaint");
  Ok("frames 30");
  Ok("set /Canvas active false");
  Ok("frames 1");
  auto shot = Shot("paintshop_no_interface");
  int blown = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color c = shot->GetPixel(x, y);
      blown += c.r > 0.995f && c.g > 0.995f && c.b > 0.995f;
    }
  EXPECT_LT(blown, kW * kH / 1000) << "pure white pixels";
  // The door below the window line, and the front wing: red, not darkened to black.
  for (Vec3 at : {Vec3(0, 0.5f, 0), Vec3(0, 0.7f, 1.1f)}) {
    Vec2 p = OnScreen("/CarRig/Turntable/Car_Piccolo", at);
    EXPECT_GT(Share(*shot, p, 5, Red), 0.7f) << "at " << p.x << ", " << p.y;
  }
}

// The garage with a save folder of its own, for the custom livery files.
class WorkshopShots : public TuningSceneShots {
 protected:
  void SetUp() override {
    World::Options o = WithSeed();
    o.dataDir = save_.path();
    ASSERT_TRUE(OpenWindow(kW, kH, o));
  }
  // The World goes before its save folder.
  void TearDown() override { Stop(); }
  test::TempDir save_{"workshop-save"};
};

// The decal painter on a white car: before, the flank facing the camera is white; after a
// broad red stroke on that flank's half of the picture, it is red on the car; saved into a
// slot and chosen in the paint shop as livery 99, the car wears the same red.
TEST_F(WorkshopShots, DecalPainterPaintsTheCarAndThePaintShopWearsTheSavedSlot) {
  OpenGarage({"float 1RedMat 1", "float 1GreenMat 1", "float 1BlueMat 1"});
  Ok("click /Canvas/MenuGui/Next");
  Ok("click /Canvas/MenuGui/Workshop/ToDecals");
  Ok("set /CarRig/Turntable rotation [0,180,0]");
  auto* painter = At("/GarageManager").GetComponent<DecalPainterScreen>();
  ASSERT_NE(painter, nullptr);
  const std::string car = "/CarRig/Turntable/Car_Strada";
  // The flank nearer the camera, at door height.
  Camera* cam = Camera::Main(world());
  ASSERT_NE(cam, nullptr);
  const Vec3 camPos = cam->entity().transform().position();
  Vec3 right{0.93f, 0.62f, -0.2f}, left{-0.93f, 0.62f, -0.2f};
  const bool rightNear = glm::length(At(car).transform().TransformPoint(right) - camPos) <
                         glm::length(At(car).transform().TransformPoint(left) - camPos);
  const Vec3 flank = rightNear ? right : left;
  auto red = [](Color c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; };
  auto before = Shot("decals_before");
  Vec2 at = OnScreen(car, flank);
  EXPECT_LT(Share(*before, at, 5, red), 0.05f) << "at " << at.x << ", " << at.y;
  // The right flank is the lower half of the picture, the left the upper (turned).
  painter->SetColor(Color(0.9f, 0.05f, 0.05f, 1));
  painter->SetTool(static_cast<int>(DecalTool::Brush));
  painter->SetBrushSize(60);
  for (float v : {0.62f, 0.7f, 0.78f, 0.86f}) {
    painter->PressAt({0.02f, v});
    painter->DragTo({0.98f, v});
    painter->Release();
  }
  Ok("frames 1");
  auto after = Shot("decals_after");
  EXPECT_GT(Share(*after, at, 5, red), 0.6f) << "at " << at.x << ", " << at.y;
  painter->SelectSlot(0);
  painter->Save();
  painter->FinishSave();
  Ok("click /Canvas/DecalScreen/Back");
  Ok("frames 1");
  auto closed = Shot("decals_closed");
  EXPECT_LT(Share(*closed, at, 5, red), 0.05f);
  Ok("call /GarageManager ChangeColor.SetLivery 99");
  Ok("pref get int 1Livery");
  Ok("frames 1");
  auto worn = Shot("decals_livery99");
  EXPECT_GT(Share(*worn, at, 5, red), 0.6f) << "at " << at.x << ", " << at.y;
}

// The wheel alignment on the garage car: lowered 6 cm, the body's sill comes down on the
// screen while the tyres' contact with the floor stays where it was.
TEST_F(TuningSceneShots, AlignmentLowersTheGarageCarOverItsWheels) {
  OpenGarage({});
  Ok("click /Canvas/MenuGui/Next");
  Ok("click /Canvas/MenuGui/Workshop/ToAlignment");
  Ok("set /CarRig/Turntable rotation [0,90,0]");
  const std::string car = "/CarRig/Turntable/Car_Strada";
  Shot("alignment_stock");
  const Vec2 sill0 = OnScreen(car, {0, 0.3f, 0});
  const Vec2 tyre0 = OnScreen(car + "/Wheel_FR", {0, -0.33f, 0});
  Ok("call /Canvas/AlignmentScreen/Settings/RideHeight Slider.SetValue -0.05");
  Ok("call /Canvas/AlignmentScreen/Settings/Camber Slider.SetValue -5");
  Ok("set /CarRig/Turntable rotation [0,90,0]");
  Shot("alignment_lowered");
  const Vec2 sill1 = OnScreen(car, {0, 0.3f, 0});
  const Vec2 tyre1 = OnScreen(car + "/Wheel_FR", {0, -0.33f, 0});
  EXPECT_GT(sill1.y - sill0.y, 3.0f);
  EXPECT_NEAR(tyre1.y, tyre0.y, 1.5f);
}

// Each workshop screen opens over the showroom for the browsed car: the catalogue's green
// BUY goes, the screen's BACK and its panel are drawn, and BACK brings the showroom back.
TEST_F(TuningSceneShots, EachWorkshopScreenOpensFromTheShowroomAndGoesBack) {
  OpenGarage({});
  Ok("click /Canvas/MenuGui/Next");
  auto green = [](Color c) { return c.g > 0.45f && c.r < 0.35f && c.b < 0.45f; };
  auto grey = [](Color c) { return std::abs(c.r - c.g) < 0.06f && c.r > 0.15f && c.r < 0.4f; };
  // Beside the buttons' labels: the BUY button's left part, the BACK button's left edge.
  const Vec2 buy{kW * 0.5f - 70, kH - 52.0f}, back{20, kH - 40.0f};
  EXPECT_GT(Share(*Shot("workshop_showroom"), buy, 4, green), 0.8f);
  for (const char* s : {"Upgrades", "Alignment", "Decals", "Repair", "Settings"}) {
    SCOPED_TRACE(s);
    const std::string screen = std::string("/Canvas/") +
                               (std::string(s) == "Upgrades"    ? "UpgradeScreen"
                                : std::string(s) == "Alignment" ? "AlignmentScreen"
                                : std::string(s) == "Decals"    ? "DecalScreen"
                                : std::string(s) == "Repair"    ? "RepairScreen"
                                                                : "SettingsScreen");
    Ok(std::string("click /Canvas/MenuGui/Workshop/To") + s);
    Ok("frames 1");
    auto shot = Shot(std::string("workshop_") + s);
    EXPECT_LT(Share(*shot, buy, 4, green), 0.2f);
    EXPECT_GT(Share(*shot, back, 4, grey), 0.8f);
    // The balance on its title bar.
    EXPECT_EQ(Value("text " + screen + "/TopBar/Money"), "50000 $");
    Ok("click " + screen + "/Back");
    Ok("frames 1");
    EXPECT_GT(Share(*Shot(std::string("workshop_back_") + s), buy, 4, green), 0.8f);
  }
}

}  // namespace
}  // namespace kc
