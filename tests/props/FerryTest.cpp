// The ferry in a small world: a ship whose animation sails it 60 m along x in 4 s each
// way and raises TransportFinished at the end, a deck with its trigger, a car body, the
// call buttons, pier barriers, cameras and a stand-in HUD fader.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PropsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "props/AnimTestKit.h"
#include "props/Ferry.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

// The keys and event times in ShipController are written out as 4 and 60, so a change to either
// constant has to be made there too.
constexpr float kCrossing = 4;  // seconds each way
constexpr float kSail = 60;     // metres along x

// Both sailing clips set x outright, so ToOld begins at x = 60 even when the ship lies at 0. The
// event sits on the last key, at 4 s, so the ship has reached the pier when TransportFinished is
// raised.
std::string ShipController() {
  const std::string done = R"([{"time": 4, "function": "TransportFinished"}])";
  return R"({"defaultState": "AtOld",
             "parameters": [{"name": "anim1", "type": "bool"}, {"name": "anim2", "type": "bool"}],
             "states": [{"name": "AtOld", "clip": )" +
         XClip("[[0, 0]]", 0) + R"(}, {"name": "ToNew", "clip": )" +
         XClip("[[0, 0], [4, 60]]", kCrossing, done) + R"(}, {"name": "ToOld", "clip": )" +
         XClip("[[0, 60], [4, 0]]", kCrossing, done) + R"(}],
             "transitions": [{"from": "any", "to": "ToNew", "conditions": [{"param": "anim1", "is": true}]},
                             {"from": "any", "to": "ToOld", "conditions": [{"param": "anim2", "is": true}]}]})";
}

// Each test builds its own scene, places the car by setting its position, steps the world with
// RunFor and then reads the flags of the entities. The pointers are borrowed from w, which creates
// the entities, and must not be used once it has destroyed them.
struct FerryScene {
  World w;
  Entity* ship = nullptr;
  Ferry* f = nullptr;
  Animator* anim = nullptr;
  Entity* car = nullptr;
  Rigidbody* carBody = nullptr;
  HudProbe* hud = nullptr;
  Entity *question, *callNew, *callOld, *oldBarrier, *newBarrier, *carCamera, *shipCamera, *sky, *worldSky,
      *canvas, *travelUI;

  Entity* Obj(const std::string& name, bool active) {
    Entity* e = w.CreateEntity(name);
    e->SetActive(active);
    return e;
  }

  explicit FerryScene(bool anim1 = true, World::Options options = {}) : w(std::move(options)) {
    Entity* ground = w.CreateEntity("Pier");
    ground->transform().SetPosition({0, -0.5f, 0});
    // Centre -0.5 and height 1 put the surface at y = 0, so the 1 m high car body rests on it with
    // its centre at 0.5.
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

    ship = w.CreateEntity("Ship");
    Entity* deck = w.CreateEntity("Deck", ship);
    deck->transform().SetLocalPosition({0, 1, 0});
    // Centre 1 and height 1 put the deck's surface at y = 1.5.
    deck->AddComponent<BoxCollider>()->size = {8, 1, 20};
    auto* trigger = ship->AddComponent<BoxCollider>();  // the deck's volume, on the ship itself
    // The volume spans y = 1.5 to 4.5. It begins at the deck's surface, so a car on the deck is
    // inside it, while one on the pier, whose top is at y = 1, stays below it.
    trigger->center = {0, 3, 0};
    trigger->size = {8, 3, 20};
    trigger->isTrigger = true;
    anim = AddAnimator(ship, ControllerFromJson(Json::parse(ShipController())));

    // Both call buttons start off and both barriers on, so for either value of anim1 the ferry
    // itself must switch one button and one barrier to pass the start test.
    question = Obj("QuestionPanel", false);
    callNew = Obj("CallShipToNew", false);
    callOld = Obj("CallShipToOld", false);
    oldBarrier = Obj("OldMoloBarrier", true);
    newBarrier = Obj("NewMoloBarrier", true);
    carCamera = Obj("CarCamera", true);
    shipCamera = Obj("ShipCamera", false);
    sky = Obj("SkyCamera", false);
    worldSky = Obj("WorldSkyCamera", true);
    canvas = Obj("FerryCanvas", false);
    travelUI = Obj("ShipTravelUI", false);
    hud = w.CreateEntity("DriveCanvas")->AddComponent<HudProbe>();

    f = ship->AddComponent<Ferry>();
    f->ShipAnim = anim;
    f->QuestionPanel = question;
    f->CallShipToNew = callNew;
    f->CallShipToOld = callOld;
    f->OldMoloBarrier = oldBarrier;
    f->NewMoloBarrier = newBarrier;
    f->anim1 = anim1;
    f->CarCamera = carCamera;
    f->ShipCamera = shipCamera;
    f->SkyCamera = sky;
    f->WorldSkyCamera = worldSky;
    f->UI = &hud->entity();
    f->Canvas = canvas;
    f->ShipTravelUI = travelUI;

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    // The body covers z = -42 to -38 and the trigger ends at z = -10, so the car starts ashore.
    car->transform().SetPosition({0, 0.5f, -40});
    carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1000;
    car->AddComponent<VehicleController>()->registerAsPlayerVehicle = false;
    Entity* body = w.CreateEntity("Body", car);
    body->SetTag("Player");
    body->AddComponent<BoxCollider>()->size = {2, 1, 4};
    // The ferry's fields are all set by now; these first frames let it show the buttons and piers
    // before a test looks at them.
    RunFor(w, 0.2f);
  }

  // Puts the car wherever the ship is now, so it works at both piers. The body's underside starts
  // at 2.2 - 0.5 = 1.7, which is 0.2 m above the deck, and half a second lets it drop and settle
  // inside the trigger.
  void Board() {
    car->transform().SetPosition(ship->transform().position() + Vec3(0, 2.2f, 2));
    carBody->SetVelocity(Vec3(0));
    RunFor(w, 0.5f);
  }
  // The velocity is cleared so that the car stays where it is put. The short run gives physics
  // time to report that it left the trigger.
  void DriveOff(const Vec3& to) {
    car->transform().SetPosition(to);
    carBody->SetVelocity(Vec3(0));
    RunFor(w, 0.1f);
  }
  // This is not the negation of ShipView: a view that is only half switched fails both, so each
  // test states which one it expects.
  bool DrivingView() const {
    return carCamera->activeSelf() && worldSky->activeSelf() && !shipCamera->activeSelf() &&
           !sky->activeSelf() && !canvas->activeSelf() && !hud->hidden;
  }
  bool ShipView() const {
    return !carCamera->activeSelf() && !worldSky->activeSelf() && shipCamera->activeSelf() &&
           sky->activeSelf() && canvas->activeSelf() && hud->hidden;
  }
  float ShipX() const { return ship->transform().position().x; }
};

TEST(Ferry, CallButtonsAndPiersShowTheShipsSideAtStart) {
  struct Case {
    bool anim1;
    bool callNew, callOld, oldBarrier, newBarrier;
  };
  // The barrier on the ship's side is open and its call button is shown; the other side has the
  // reverse.
  for (Case c : {Case{true, true, false, false, true}, Case{false, false, true, true, false}}) {
    SCOPED_TRACE(c.anim1 ? "anim1 set" : "anim1 clear");
    FerryScene s(c.anim1);
    EXPECT_EQ(s.callNew->activeSelf(), c.callNew);
    EXPECT_EQ(s.callOld->activeSelf(), c.callOld);
    EXPECT_EQ(s.oldBarrier->activeSelf(), c.oldBarrier);
    EXPECT_EQ(s.newBarrier->activeSelf(), c.newBarrier);
  }
}

TEST(Ferry, ACarAboardIsAskedCrossesWithTheShipAndDrivesOffOnTheOtherSide) {
  FerryScene s(true);
  s.Board();
  EXPECT_TRUE(s.w.log().Contains("Enter"));
  EXPECT_EQ(s.car->parent(), s.ship) << "rides as a child of the ship";
  EXPECT_TRUE(s.question->activeSelf());

  s.f->Transport();  // "travel": anim1 is set, towards the new map
  EXPECT_TRUE(s.ShipView());
  EXPECT_TRUE(s.anim->GetBool("anim1"));
  EXPECT_FALSE(s.anim->GetBool("anim2"));
  // The car's place is kept relative to the ship, because its world position moves 60 m during the
  // crossing.
  const Vec3 onDeck = s.car->transform().position() - s.ship->transform().position();

  // Sixty metres in 4 s average 15 m/s, so the tolerance of 1.5 m allows for about 0.1 s of
  // stepping.
  RunFor(s.w, kCrossing / 2);
  EXPECT_NEAR(s.ShipX(), kSail / 2, 1.5f) << "half way";
  EXPECT_NEAR(glm::distance(s.car->transform().position() - s.ship->transform().position(), onDeck), 0, 0.3f)
      << "the car stays where it stood on the deck";
  EXPECT_TRUE(s.ShipView());

  // The extra 0.2 s carries the clip past its event at 4 s.
  RunFor(s.w, kCrossing / 2 + 0.2f);
  EXPECT_NEAR(s.ShipX(), kSail, 1e-3);
  // TransportFinished from the animation: the driving view back, the buttons and piers
  // for anim1 as it was, then anim1 cleared.
  EXPECT_TRUE(s.DrivingView());
  EXPECT_EQ(s.hud->shows, 1);
  EXPECT_FALSE(s.anim->GetBool("anim1") || s.anim->GetBool("anim2"));
  EXPECT_TRUE(s.callNew->activeSelf());
  EXPECT_FALSE(s.callOld->activeSelf());
  EXPECT_FALSE(s.oldBarrier->activeSelf());
  // Had anim1 been cleared before the buttons were set, callOld would be showing and newBarrier
  // would be open.
  EXPECT_FALSE(s.f->anim1);
  EXPECT_NEAR(glm::distance(s.car->transform().position() - s.ship->transform().position(), onDeck), 0, 0.3f);

  // At z = 30 the body covers 28 to 32, well beyond the trigger's end at z = 10.
  s.DriveOff({kSail, 0.5f, 30});
  EXPECT_TRUE(s.w.log().Contains("Exit"));
  EXPECT_EQ(s.car->parent(), nullptr);
  EXPECT_FALSE(s.question->activeSelf());

  // The way back: anim2 chosen by the scene, the car aboard again.
  s.f->anim2 = true;
  s.Board();
  s.f->Transport();
  EXPECT_TRUE(s.anim->GetBool("anim2"));
  RunFor(s.w, kCrossing + 0.2f);
  EXPECT_NEAR(s.ShipX(), 0, 1e-3);
  EXPECT_TRUE(s.DrivingView());
  // anim1 clear at the end: the old side's button and the new pier open.
  EXPECT_FALSE(s.callNew->activeSelf());
  EXPECT_TRUE(s.callOld->activeSelf());
  EXPECT_FALSE(s.newBarrier->activeSelf());
}

TEST(Ferry, TravelWithNeitherDirectionDoesNothing) {
  FerryScene s(false);
  s.Board();
  s.f->Transport();
  RunFor(s.w, 1);
  EXPECT_TRUE(s.DrivingView());
  // DrivingView would also hold after a hide followed by a show; the count proves that the HUD was
  // not hidden in between.
  EXPECT_EQ(s.hud->hides, 0);
  EXPECT_NEAR(s.ShipX(), 0, 1e-4);
}

TEST(Ferry, ACarThatDrivesOffMidCrossingIsLeftBehindAtOnce) {
  FerryScene s(true);
  s.Board();
  s.f->ToNewMap();
  RunFor(s.w, 1);
  // The car is set down beside the ship's present x, so any later drift along x would come from
  // still riding with it.
  const Vec3 off{s.ShipX(), 0.5f, 40};
  s.DriveOff(off);
  EXPECT_EQ(s.car->parent(), nullptr);
  RunFor(s.w, 1);
  EXPECT_NEAR(glm::distance(s.car->transform().position(), off), 0, 0.2f)
      << "stays in the world, not with the ship";
  // Shows that the ship really sailed on: a car still attached would have been carried more than
  // 10 m.
  EXPECT_GT(s.ShipX(), off.x + 10);
}

TEST(Ferry, TheEmptyShipCalledLeavesCamerasAndHudAlone) {
  for (bool toNew : {true, false}) {
    SCOPED_TRACE(toNew ? "to the new map" : "to the old map");
    // Towards the new map the ferry's own anim1 starts clear, so the animator's anim1 can only
    // come from the call.
    FerryScene s(!toNew);
    // ToOld starts at x = 60, so the ship has to be there before it is called back.
    if (!toNew) {  // the ship first sails over without anyone
      s.f->JustShipToNewMap();
      RunFor(s.w, kCrossing + 0.2f);
    }
    if (toNew)
      s.f->JustShipToNewMap();
    else
      s.f->JustShipToOldMap();
    // No frame has run since the call, so the button, the travel UI and the animator flags must
    // change within it.
    EXPECT_FALSE((toNew ? s.callNew : s.callOld)->activeSelf());
    EXPECT_TRUE(s.travelUI->activeSelf());
    EXPECT_EQ(s.anim->GetBool("anim1"), toNew);
    EXPECT_EQ(s.anim->GetBool("anim2"), !toNew);
    EXPECT_TRUE(s.DrivingView());
    EXPECT_EQ(s.hud->hides, 0);
    RunFor(s.w, kCrossing + 0.2f);
    EXPECT_NEAR(s.ShipX(), toNew ? kSail : 0, 1e-3);
    EXPECT_FALSE(s.travelUI->activeSelf());
  }
}

TEST(Ferry, BarrierOperations) {
  FerryScene s;
  // Pairs an operation with the barrier it should switch, both as member pointers. Each barrier is
  // disabled before it is activated, so the activating steps must change something.
  struct Step {
    void (Ferry::*op)();
    Entity* FerryScene::*barrier;
    bool shown;
  };
  for (Step st : {Step{&Ferry::DisableOldBarrier, &FerryScene::oldBarrier, false},
                  Step{&Ferry::ActiveOldBarrier, &FerryScene::oldBarrier, true},
                  Step{&Ferry::DisableNewBarrier, &FerryScene::newBarrier, false},
                  Step{&Ferry::ActiveNewBarrier, &FerryScene::newBarrier, true}}) {
    (s.f->*st.op)();
    EXPECT_EQ((s.*st.barrier)->activeSelf(), st.shown);
  }
}

// ---- interrupted crossings leave no camera, time scale or HUD behind ----

TEST(Ferry, ACarFixedAwayMidCrossingEndsTheShipViewAtOnce) {
  FerryScene s(true);
  s.Board();
  s.f->Transport();
  RunFor(s.w, 1);
  ASSERT_TRUE(s.ShipView());
  // A repair: the car aboard goes, a fresh one appears at a fix point.
  s.w.Destroy(s.car);
  // The fresh car has no collider and is far from the ship, so it cannot touch the trigger; the
  // view has to return because the old car is gone.
  Entity* fresh = s.w.CreateEntity("Car");
  fresh->SetTag("Player");
  fresh->transform().SetPosition({-50, 0.5f, -50});
  // Two frames fall well short of docking at 4 s, so TransportFinished cannot be what restores the
  // view.
  s.w.Frame(kFrame);
  s.w.Frame(kFrame);
  EXPECT_TRUE(s.DrivingView());
  EXPECT_EQ(s.w.time().timeScale, 1);
  // The ship sails on and docks as usual.
  RunFor(s.w, kCrossing);
  EXPECT_NEAR(s.ShipX(), kSail, 1e-3);
  EXPECT_TRUE(s.DrivingView());
  EXPECT_TRUE(s.callNew->activeSelf());
}

TEST(Ferry, AShipDeactivatedOrASceneLeftMidCrossingLeavesNothingBehind) {
  {
    FerryScene s(true);
    s.Board();
    s.f->Transport();
    RunFor(s.w, 1);
    s.ship->SetActive(false);
    // Checked without a frame in between: the view must come back during the deactivation itself.
    EXPECT_TRUE(s.DrivingView());
  }
  // Declared before the scene, so the directory outlives the world that loads from it.
  AssetDir dir("ferry-leave");
  dir.Write("scenes/build.json", R"({"scenes": ["Garage"]})");
  dir.Write("scenes/Garage.json", R"({"entities": [{"name": "GarageRoot"}]})");
  FerryScene s(true, dir.Options());
  s.Board();
  s.f->Transport();
  RunFor(s.w, 1);
  ASSERT_TRUE(s.w.scenes().LoadNow("Garage"));
  RunFor(s.w, 0.5f);
  EXPECT_EQ(s.w.time().timeScale, 1);
  // The ferry went with the old scene, so from the load onwards only s.w may be used, not the
  // scene's other pointers.
  EXPECT_EQ(s.w.FindObjectOfType<Ferry>(true), nullptr);
  for (const LogLine& l : s.w.log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace kc::test
