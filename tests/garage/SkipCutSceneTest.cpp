#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/AcitveorDeacCall.h"
#include "garage/SkipCutScene.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

using test::Move;

// Camera moves between the rooms at x = 0 (showroom), 10 (body shop) and -10 (paint
// shop); the car moves at a tenth of that. Each move ends by calling the relay.
const std::vector<Move> kCameraMoves = {
    {"Showroom", 0, 0, 1, ""},
    {"CameraToBodyShop", 0, 10, 3, "BodyActive"},
    {"CameraMoveFromBody", 10, 0, 3, "ShopActive"},
    {"CameraMovePaintShop", 0, -10, 3, "PaintActive"},
    {"CameraMoveFromPaint", -10, 0, 3, "ShopActive"},
};
const std::vector<Move> kCarMoves = {
    {"Idle", 0, 0, 1, ""},
    {"CarMoveBodyShop", 0, 1, 3, ""},
    {"CarMoveFromBody", 1, 0, 3, ""},
    {"CarMoveToPaintShop", 0, -1, 3, ""},
    {"CarMoveFromPaint", -1, 0, 3, ""},
};

struct Rig {
  World w;
  Entity* cam = w.CreateEntity("CameraRig");
  Animator* camAnim = test::AddAnimator(cam, test::MoveController(kCameraMoves, "Showroom"));
  AcitveorDeacCall* relay = cam->AddComponent<AcitveorDeacCall>();
  Entity* skipper = w.CreateEntity("Skip");
  SkipCutScene* skip = skipper->AddComponent<SkipCutScene>();
  std::vector<Animator*> cars;

  Rig() {
    skip->AnimCamera = camAnim;
    for (int i = 0; i < 2; ++i) {
      Entity* car = w.CreateEntity("Car" + std::to_string(i));
      cars.push_back(test::AddAnimator(car, test::MoveController(kCarMoves, "Idle")));
      skip->CarAnim.push_back(cars.back());
    }
    skip->CarAnim.push_back(nullptr);
    for (auto [f, name] : {std::pair{&AcitveorDeacCall::BodyShopActive, "Body"},
                           std::pair{&AcitveorDeacCall::ShopRoomActive, "Shop"},
                           std::pair{&AcitveorDeacCall::PaintShopActive, "Paint"}}) {
      Entity* e = w.CreateEntity(name);
      e->SetActive(false);
      relay->*f = e;
    }
    w.Frame(0.02f);
  }
};

TEST(SkipCutScene, CameraSkipsJumpToTheEndOfTheirMove) {
  struct Case {
    const char* op;
    const char* state;
    float endX;
    const char* panel;  // shown by the move's end event
  };
  const std::vector<Case> cases = {
      {"SkipToBody", "CameraToBodyShop", 10, "Body"},
      {"SkipToShop", "CameraMoveFromBody", 0, "Shop"},
      {"SkipToPaint", "CameraMovePaintShop", -10, "Paint"},
      {"SkipToShop1", "CameraMoveFromPaint", 0, "Shop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Rig r;
    r.camAnim->Play(c.state);
    r.camAnim->speed = 0;  // a move held still must still skip
    test::Frames(r.w, 10);
    ASSERT_TRUE(r.w.CallOperation(*r.skip, c.op));
    EXPECT_FLOAT_EQ(r.camAnim->speed, 1);
    EXPECT_TRUE(r.camAnim->IsInState(c.state));
    EXPECT_NEAR(r.camAnim->normalizedTime(), 1, 1e-5);
    EXPECT_NEAR(r.cam->transform().localPosition().x, c.endX, 1e-4);  // at once
    EXPECT_FALSE(r.w.FindIncludingInactive(c.panel)->activeSelf());
    r.w.Frame(0.02f);  // the move's end event still runs
    EXPECT_TRUE(r.w.FindIncludingInactive(c.panel)->activeSelf());
    for (Animator* car : r.cars) EXPECT_TRUE(car->IsInState("Idle"));  // the cars are not touched
  }
}

TEST(SkipCutScene, CarSkipsPutEveryCarAtTheEndPose) {
  struct Case {
    const char* op;
    const char* state;
    float endX;
  };
  const std::vector<Case> cases = {
      {"SkipCarToBody", "CarMoveBodyShop", 1},
      {"SkipCarFromBody", "CarMoveFromBody", 0},
      {"SkipCarToPaint", "CarMoveToPaintShop", -1},
      {"SkipCarFromPaint", "CarMoveFromPaint", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Rig r;
    r.cars[0]->Play(c.state);  // one car already on its way, one standing
    r.cars[0]->speed = 0.5f;
    test::Frames(r.w, 10);
    ASSERT_TRUE(r.w.CallOperation(*r.skip, c.op));
    for (Animator* car : r.cars) {
      EXPECT_TRUE(car->IsInState(c.state));
      EXPECT_FLOAT_EQ(car->speed, 1);
      EXPECT_NEAR(car->entity().transform().localPosition().x, c.endX, 1e-4);
    }
    EXPECT_TRUE(r.camAnim->IsInState("Showroom"));
  }
}

TEST(SkipCutScene, MissingAnimatorsOrStatesAreSkipped) {
  Rig r;
  r.skip->AnimCamera = nullptr;
  r.skip->SkipToBody();
  EXPECT_TRUE(r.camAnim->IsInState("Showroom"));

  // A car whose controller lacks the state stays where it is; the other still jumps.
  r.cars[1]->controller = test::MoveController({{"Idle", 0, 0, 1, ""}}, "Idle");
  r.skip->SkipCarToPaint();
  EXPECT_TRUE(r.cars[0]->IsInState("CarMoveToPaintShop"));
  EXPECT_TRUE(r.cars[1]->IsInState("Idle"));
  EXPECT_TRUE(r.w.log().Contains("no state \"CarMoveToPaintShop\""));
}

}  // namespace
}  // namespace kc
