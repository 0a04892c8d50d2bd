// The garage's screens in the real window at a wide (16:9) and a narrow (5:3) size, with
// the places where the layout went wrong before checked on screen: every car, at every
// angle of the turntable, between the catalogue and the buttons and under its name; the
// panels that must not cover one another; the signs clear of the top bars; the body shop
// turning the part being changed towards the camera; an interior view that shows the wheel
// in light; tyres on the lift, not in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "support/WindowWorld.h"

namespace kc {
namespace {

struct Size {
  int w, h;
};

// A rectangle on screen in pixels, y from the top.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

const char* const kCars[] = {"Piccolo", "Strada", "Kaze", "Brezza", "Volta", "Bison", "Ranger", "Vento"};

class GarageLayout : public ::testing::TestWithParam<Size>, public test::WindowWorld {
 protected:
  GarageLayout() : WindowWorld("garage-layout") {}
  void SetUp() override {
    ASSERT_TRUE(OpenWindow(GetParam().w, GetParam().h));
    Ok("load TuningScene");
    Ok("framelen 0.02");
    Ok("frames 3");
  }
  std::string Tag() const { return std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h); }
  Entity& At(const std::string& path) {
    Entity* e = world().FindByPath(path);
    EXPECT_NE(e, nullptr) << path;
    return *e;
  }
  // A widget's rectangle on screen.
  Box Rect(const std::string& path) {
    Box b;
    auto frame = UiLayout::FrameOf(At(path), world().screen());
    EXPECT_TRUE(frame.has_value()) << path;
    if (!frame) return b;
    const UiRect r = frame->ScreenRect();
    const float h = static_cast<float>(GetParam().h);
    b.Add(r.min.x, h - r.max.y);
    b.Add(r.max.x, h - r.min.y);
    return b;
  }
  // Where the shown meshes under path are on screen, seen by the main camera.
  Box OnScreen(const std::string& path) {
    Box b;
    Camera* cam = Camera::Main(world());
    EXPECT_NE(cam, nullptr);
    if (!cam) return b;
    const float h = static_cast<float>(GetParam().h);
    for (MeshRenderer* r : At(path).GetComponentsInChildren<MeshRenderer>()) {
      auto mesh = r->resolvedMesh();
      if (!mesh || mesh->vertices.empty()) continue;
      const Bounds m = mesh->bounds();
      for (int k = 0; k < 8; ++k) {
        const Vec3 local{k & 1 ? m.max.x : m.min.x, k & 2 ? m.max.y : m.min.y, k & 4 ? m.max.z : m.min.z};
        const Vec3 p = cam->WorldToScreenPoint(r->entity().transform().TransformPoint(local));
        b.Add(p.x, h - p.y);
      }
    }
    return b;
  }
  void Turntable(float yaw) {
    At("/CarRig/Turntable").transform().SetLocalRotation(AngleAxis(yaw, Vec3(0, 1, 0)));
  }
};

TEST_P(GarageLayout, EveryCarTurnsBetweenTheCatalogueAndTheButtonsAndUnderItsName) {
  const Box list = Rect("/Canvas/MenuGui/CarList");
  const Box figures = Rect("/Canvas/MenuGui/CarData");
  const Box name = Rect("/Canvas/MenuGui/CarName");
  const Box price = Rect("/Canvas/MenuGui/CarPrice");
  const Box rooms = Rect("/Canvas/MenuGui/ToDrive");
  const Box next = Rect("/Canvas/MenuGui/Next");
  const Box paint = Rect("/Canvas/MenuGui/ToPaintShop");
  // The room buttons on the right leave the browse arrow free.
  EXPECT_FALSE(paint.Overlaps(next)) << Tag() << " " << paint << " " << next;
  for (int car = 0; car < 8; ++car) {
    Ok("call /GarageManager CarSelector.SetCarFromList " + std::to_string(car));
    Ok("frames 1");
    const std::string path = std::string("/CarRig/Turntable/Car_") + kCars[car];
    for (float yaw = 0; yaw < 360; yaw += 30) {
      Turntable(yaw);
      const Box b = OnScreen(path);
      SCOPED_TRACE(Tag() + " " + kCars[car] + " at " + std::to_string(static_cast<int>(yaw)));
      EXPECT_GT(b.x0, list.x1) << b;
      EXPECT_LT(b.x1, std::min(rooms.x0, figures.x1)) << b;
      EXPECT_GT(b.y0, std::max(name.y1, price.y1) - 4) << b;  // the roof stays under the texts
    }
  }
  Turntable(30);
  Shot("showroom_" + Tag());
}

TEST_P(GarageLayout, PanelsLeaveEachOtherAndTheSignsFree) {
  // The console is opaque and clear of the notices.
  const Box console = Rect("/Canvas/CheatUI");
  const Box notice = Rect("/NoticeCanvas/Notice");
  EXPECT_FALSE(console.Overlaps(notice)) << console << " " << notice;
  EXPECT_GE(At("/Canvas/CheatUI").GetComponent<Image>()->color.a, 1.0f);
  // The showroom's sign is under the top bar and on screen.
  const Box bar = Rect("/Canvas/MenuGui/TopBar");
  const Box sign = OnScreen("/Garage/Showroom/Sign");
  EXPECT_GT(sign.y0, bar.y1) << Tag() << " " << sign;
  EXPECT_GT(sign.x0, 0) << sign;
  EXPECT_LT(sign.x1, GetParam().w) << sign;

  // The body shop: the part's not-enough-money panel over the car, not over the strip, and
  // the category's name at a size that reads.
  Ok("click /Canvas/MenuGui/ToBodyShop");
  Ok("click /Canvas/SkipButtons/SkipToBody");
  Ok("frames 2");
  const Box strip = Rect("/Canvas/CarTuningGui/Categories");
  const Box parts = Rect("/Canvas/CarTuningGui/Parts");
  const Box poor = Rect("/Canvas/PartNotMoney");
  EXPECT_FALSE(poor.Overlaps(strip)) << Tag() << " " << poor << " " << strip;
  EXPECT_FALSE(poor.Overlaps(parts)) << poor << " " << parts;
  const Box catName = Rect("/Canvas/CarTuningGui/Categories/CategoryName");
  EXPECT_GE(catName.y1 - catName.y0, 14) << Tag() << " " << catName;
  EXPECT_EQ(Ok("text /Canvas/CarTuningGui/Categories/CategoryName")["value"], "FRONT BUMPER");

  // The paint shop's sign under its top bar.
  Ok("click /Canvas/CarTuningGui/Back");
  Ok("click /Canvas/SkipButtons/SkipFromBody");
  Ok("click /Canvas/MenuGui/ToPaintShop");
  Ok("click /Canvas/SkipButtons/SkipToPaint");
  Ok("frames 2");
  const Box paintBar = Rect("/Canvas/PaintTuningGui/TopBar");
  const Box paintSign = OnScreen("/Garage/PaintShop/Sign");
  EXPECT_GT(paintSign.y0, paintBar.y1) << Tag() << " " << paintSign;
  EXPECT_LT(paintSign.x1, GetParam().w) << paintSign;
  Shot("paintshop_" + Tag());
}

TEST_P(GarageLayout, TheBodyShopTurnsThePartBeingChangedTowardsTheCamera) {
  Ok("click /Canvas/MenuGui/ToBodyShop");
  Ok("click /Canvas/SkipButtons/SkipToBody");
  Ok("wait 3");
  Camera* cam = Camera::Main(world());
  ASSERT_NE(cam, nullptr);
  // How far from the camera the middle of a part's mesh is.
  auto depth = [&](const std::string& path) {
    auto* r = At(path).GetComponent<MeshRenderer>();
    EXPECT_NE(r, nullptr) << path;
    if (!r || !r->resolvedMesh()) return 0.0f;
    return cam->WorldToScreenPoint(r->entity().transform().TransformPoint(r->resolvedMesh()->bounds().center())).z;
  };
  const std::string front = "/CarRig/Turntable/Car_Piccolo/FrontBumpers/FrontBumper0_Stock/Shell";
  const std::string rear = "/CarRig/Turntable/Car_Piccolo/RearBumpers/RearBumper0_Stock/Shell";
  EXPECT_LT(depth(front), depth(rear) - 1.5f);
  Shot("bodyshop_front_" + Tag());
  Ok("click /Canvas/CarTuningGui/Categories/NextCategory");  // the rear bumper
  Ok("wait 3");
  EXPECT_LT(depth(rear), depth(front) - 1.5f);
  Shot("bodyshop_rear_" + Tag());

  // The tyres stand on the lift's arms, not in them.
  for (int car = 0; car < 8; ++car) {
    const char* name = kCars[car];
    Ok("call /GarageManager CarSelector.SetCarFromList " + std::to_string(car));
    Ok("frames 1");
    float lowest = 1e9f;
    for (MeshRenderer* r : At(std::string("/CarRig/Turntable/Car_") + name).GetComponentsInChildren<MeshRenderer>())
      if (r->entity().name() == "Tire") {
        auto mesh = r->resolvedMesh();
        ASSERT_TRUE(mesh);
        for (const Vec3& v : mesh->vertices) lowest = std::min(lowest, r->entity().transform().TransformPoint(v).y);
      }
    Entity& arm = At("/Garage/BodyShop/Lift/ArmR");
    auto* armMesh = arm.GetComponent<MeshRenderer>();
    ASSERT_NE(armMesh, nullptr);
    const Bounds ab = armMesh->resolvedMesh()->bounds();
    const float armTop = arm.transform().TransformPoint({0, ab.max.y, 0}).y;
    EXPECT_GE(lowest, armTop - 0.005f) << name;
  }
}

TEST_P(GarageLayout, TheInteriorViewShowsTheWheelInLightAboveThePanels) {
  Ok("click /Canvas/MenuGui/ToBodyShop");
  Ok("click /Canvas/SkipButtons/SkipToBody");
  Ok("frames 2");
  const Box strip = Rect("/Canvas/CarTuningGui/Categories");
  for (int k = 0; k < 7; ++k) Ok("click /Canvas/CarTuningGui/Categories/NextCategory");  // the steering wheel
  Ok("wait 1");
  // The main camera is hidden while the interior camera draws.
  Entity& view = At("/CarRig/Turntable/Car_Piccolo/Interior/InteriorCam");
  ASSERT_TRUE(view.ActiveInHierarchy());
  Camera* inside = view.GetComponent<Camera>();
  ASSERT_NE(inside, nullptr);
  const Vec3 wheel = At("/CarRig/Turntable/Car_Piccolo/Interior/SteeringColumn").transform().position();
  const Vec3 p = inside->WorldToScreenPoint(wheel);
  const float y = static_cast<float>(GetParam().h) - p.y;
  EXPECT_GT(p.z, 0);
  EXPECT_LT(y, strip.y0) << Tag();
  EXPECT_GT(p.x, GetParam().w * 0.2f);
  auto shot = Shot("interior_" + Tag());
  // The upper part of the view, where the cabin is, is not in the dark.
  double sum = 0;
  int n = 0;
  for (int yy = shot->height() / 8; yy < static_cast<int>(strip.y0); yy += 4)
    for (int xx = 0; xx < shot->width(); xx += 4) {
      const Color c = shot->GetPixel(xx, yy);
      sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      ++n;
    }
  EXPECT_GT(sum / std::max(1, n), 0.18) << Tag();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GarageLayout, ::testing::Values(Size{1280, 720}, Size{800, 480}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace kc
