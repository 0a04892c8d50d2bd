// The towing helicopter's fetch in a small world: a car on the ground, drop points in the
// air, the helicopter's and the driving cameras, and a stand-in HUD fader.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "PropsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "props/AnimTestKit.h"
#include "props/HelperHelicopter.h"
#include "props/HelperHelicopterAnimEvent.h"
#include "support/TempDir.h"
#include "support/TestComponent.h"

namespace kc::test {

KC_TEST_COMPONENT(HudProbe);

namespace {

// A fetch begins when a test activates the helicopter. The world is then stepped, the jump and the
// release come from TeleportCar or the two animation events, and the tests read cameras, flags and
// joint in between. The pointers are borrowed from w and die with their entities.
struct HeliScene {
  World w;
  // Lets a test pass world options alone. The drop points repeat the default of the main
  // constructor, so the two lists must be kept alike.
  explicit HeliScene(World::Options options) : HeliScene({{200, 8, 0}, {-150, 8, 60}}, std::move(options)) {}
  Entity* car = nullptr;
  Rigidbody* carBody = nullptr;
  Entity* heli = nullptr;
  HelperHelicopter* h = nullptr;
  HingeJoint* joint = nullptr;
  LineRenderer* rope = nullptr;
  Entity* carCamera = nullptr;
  Entity* heliCamera = nullptr;
  Entity* worldSky = nullptr;
  Camera* sky = nullptr;
  Animator* shots = nullptr;
  HudProbe* hud = nullptr;
  Entity* smoke = nullptr;
  // Dust is a child of the helicopter and is destroyed with it. DrivingView is also read after
  // that, when the plain smoke pointer would dangle.
  EntityRef smokeRef;
  std::vector<Entity*> drops;

  explicit HeliScene(std::vector<Vec3> dropPoints = {{200, 8, 0}, {-150, 8, 60}}, World::Options options = {})
      : w(std::move(options)) {
    Entity* ground = w.CreateEntity("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    car->transform().SetPosition({0, 0.5f, 0});
    carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1000;
    Entity* body = w.CreateEntity("Body", car);
    body->SetTag("Player");
    body->AddComponent<BoxCollider>()->size = {2, 1, 4};
    // The body's top is 0.5 m above the car's origin, so the rope's lower end sits 0.1 m above the
    // roof.
    w.CreateEntity("ConnectorB", car)->transform().SetLocalPosition({0, 0.6f, 0});

    carCamera = w.CreateEntity("CarCamera");
    heliCamera = w.CreateEntity("HeliCamera");
    heliCamera->SetActive(false);
    worldSky = w.CreateEntity("WorldSkyCamera");
    sky = w.CreateEntity("SkyCamera")->AddComponent<Camera>();
    sky->SetEnabled(false);
    shots = AddAnimator(w.CreateEntity("ShotRig"), DriverController(4));
    shots->SetEnabled(false);
    hud = w.CreateEntity("DriveCanvas")->AddComponent<HudProbe>();
    // The order here becomes the order of SpawnList, which decides between drop points at equal
    // distance.
    for (size_t i = 0; i < dropPoints.size(); ++i) {
      drops.push_back(w.CreateEntity("Drop" + std::to_string(i)));
      drops.back()->transform().SetPosition(dropPoints[i]);
    }

    heli = w.CreateEntity("Helicopter");
    heli->transform().SetPosition({500, 50, 500});
    // Deactivated before its components are added: activation starts the fetch, and that must not
    // happen while the fields below are still unset.
    heli->SetActive(false);
    auto* own = heli->AddComponent<Rigidbody>();
    // Kinematic, so neither gravity nor the weight of the hanging car pulls the helicopter down;
    // the car hangs from it through the joint.
    own->isKinematic = true;
    joint = heli->AddComponent<HingeJoint>();
    joint->axis = {0, 1, 0};
    rope = heli->AddComponent<LineRenderer>();
    rope->SetEnabled(false);
    smoke = w.CreateEntity("Dust", heli);
    smoke->SetActive(false);
    smokeRef = smoke;
    Entity* hook = w.CreateEntity("ConnectorA", heli);
    hook->transform().SetLocalPosition({0, -1, 0});
    h = heli->AddComponent<HelperHelicopter>();
    h->ConnectorA = hook;
    h->CarCamera = carCamera;
    h->HeliCamera = heliCamera;
    h->WorldSkyCamera = worldSky;
    h->SkyCamera = sky;
    h->AnimCamHeli = shots;
    h->UI = &hud->entity();
    h->SmokeParticle = smoke;
    h->SpawnList = {drops.begin(), drops.end()};
    // With this flag set the first fetch has a shot from its first step. A finished fetch clears
    // it, which the second call in a later test depends on.
    h->anim1 = true;  // the scene's first shot
    // Tuned so that the approach would settle 4 m above the car (the hook catches it at 6 m
    // on the way down) and the lift climbs at about 8 m/s.
    h->time = 0.3f;
    // The interruption cases count on this tuning: the car must still be waiting frozen after 0.2
    // s and be hanging on the rope after 3 s. Retune the two together.
    h->OffsetY = {0, 0.3f, 0};
    h->flyOffsetY = {0, 0.7f, 0};
    // And leaves in about 2.4 s, at 25 m/s at most.
    h->departuretime = 2;
    h->AwayOffset = {0, 0.5f, 0};
    RunFor(w, 0.5f);  // the car settles on the ground
  }

  // Measured between the two entities' origins, not from hook to connector.
  float Distance() const { return glm::distance(heli->transform().position(), car->transform().position()); }
  bool DrivingView() const {
    const Entity* dust = smokeRef.get();  // gone with a destroyed helicopter
    return carCamera->activeSelf() && worldSky->activeSelf() && !heliCamera->activeSelf() &&
           !sky->enabled() && !hud->hidden && !(dust && dust->activeSelf());
  }
  // Dust is left out here, because it starts only within 8 m and this view has to hold for the
  // whole fetch.
  bool HeliView() const {
    return !carCamera->activeSelf() && !worldSky->activeSelf() && heliCamera->activeSelf() &&
           sky->enabled() && hud->hidden;
  }
  // Gives the one shot that is on, 0 for none and -1 for several. With anim2 and anim3 both on,
  // the value goes 0, 2, -1, and a further flag leaves it at -1.
  int Shot() {
    int on = 0;
    for (int k = 1; k <= 4; ++k)
      if (shots->GetBool("anim" + std::to_string(k))) on = on ? -1 : k;
    return on;
  }
  // Steps until pred holds (at most `limit` seconds); whether it did.
  template <class P>
  bool StepUntil(P pred, float limit = 10) {
    // The condition is tested before each frame, so one that already holds costs no step; the last
    // return covers the final frame.
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (pred()) return true;
      w.Frame(kFrame);
    }
    return pred();
  }
};

bool LogHas(World& w, const char* line) { return w.log().Count(line) > 0; }

// No animation runs in this test. It calls the two events itself, so each stage can be examined
// for as long as needed.
TEST(HelperHelicopter, FetchesTheCarStageByStage) {
  HeliScene s;
  ASSERT_TRUE(s.DrivingView());
  const Vec3 carAt = s.car->transform().position();
  s.heli->SetActive(true);

  // Activation: beside the car, facing it, the helicopter's cameras, the HUD hidden, the
  // car frozen.
  EXPECT_NEAR(glm::distance(s.heli->transform().position(), carAt + Vec3(20, 20, 20)), 0, 1e-3);
  // The helicopter is 20 m off along both x and z, so the level direction back to the car is (-1,
  // 0, -1). Height is dropped, and a dot product of 1 means that the two directions agree.
  const Vec3 facing = s.heli->transform().forward();
  EXPECT_NEAR(glm::dot(glm::normalize(Vec3(facing.x, 0, facing.z)), glm::normalize(Vec3(-1, 0, -1))), 1,
              1e-3);
  EXPECT_TRUE(s.HeliView());
  EXPECT_TRUE(s.shots->enabled());
  EXPECT_EQ(s.hud->hides, 1);
  // Everything up to here is checked without a frame, so activation alone has to bring it about.
  EXPECT_TRUE(s.carBody->isKinematic);
  EXPECT_EQ(s.h->CarTarget.get(), s.car);
  EXPECT_EQ(s.h->ConnectorB.get(), s.car->Find("ConnectorB"));

  // Closer every step; the first shot while far, dust and the second shot from 8 m, the
  // rope and the third shot from 6 m.
  float last = s.Distance();
  bool sawDust = false;
  // DistanceToCar is 0 until the first step measures it. Without the second condition the loop
  // would end before it began, since 0 is not above 6.
  while (s.h->DistanceToCar > 6 || s.h->DistanceToCar == 0) {
    s.w.Frame(kFrame);
    const float d = s.h->DistanceToCar;
    ASSERT_LT(d, last) << "closer every step";
    last = d;
    if (d > 8) {
      EXPECT_EQ(s.Shot(), 1);
      EXPECT_TRUE(s.carBody->isKinematic);
      EXPECT_FALSE(s.smoke->activeSelf());
    } else if (d > 6) {
      // The shot follows the flags at the start of the next step.
      EXPECT_EQ(s.Shot(), sawDust ? 2 : 1);
      EXPECT_TRUE(s.h->anim2);
      sawDust = true;
      EXPECT_FALSE(s.carBody->isKinematic);
      EXPECT_TRUE(s.smoke->activeSelf());
      EXPECT_FALSE(s.rope->enabled());
      EXPECT_EQ(s.joint->connectedBody.get(), nullptr);
    }
    // Ends the test if the helicopter creeps closer without ever reaching 6 m.
    ASSERT_LT(s.w.time().frameCount, 1000);
  }
  // Proves that some frame fell between 8 and 6 m; a single step across the band would leave the
  // checks for the dust stage unrun.
  EXPECT_TRUE(sawDust);
  EXPECT_TRUE(LogHas(s.w, "Searching...") && LogHas(s.w, "NotHere") && LogHas(s.w, "Cam0") &&
              LogHas(s.w, "Cam1"));
  EXPECT_TRUE(LogHas(s.w, "Here"));
  // The hook caught on the last frame of the loop, and the third shot follows its flag one step
  // later.
  s.w.Frame(kFrame);
  EXPECT_EQ(s.Shot(), 3);
  EXPECT_TRUE(LogHas(s.w, "Cam2"));
  EXPECT_TRUE(s.rope->enabled());
  EXPECT_EQ(s.joint->connectedBody.get(), s.carBody);
  // An assertion that stops the test, since reading point 1 below needs both ends of the rope.
  ASSERT_EQ(s.rope->positionCount(), 2);
  EXPECT_NEAR(glm::distance(s.rope->GetPosition(1), s.car->Find("ConnectorB")->transform().position()), 0,
              1e-3);

  // Lifting: the car leaves the ground under the helicopter.
  RunFor(s.w, 2);
  // At about 8 m/s two seconds would give some 16 m, so 5 m leaves plenty of room for the start of
  // the lift.
  EXPECT_GT(s.car->transform().position().y, carAt.y + 5);
  // Kept as the car's offset from the helicopter; the checks after the jump expect the same offset
  // at the drop point.
  const Vec3 under = s.car->transform().position() - s.heli->transform().position();
  EXPECT_LT(glm::length(Vec3(under.x, 0, under.z)), 0.2f) << "the car hangs under the helicopter";

  // The jump to the nearer drop point: the car comes along, under the rope.
  Entity* model = s.w.CreateEntity("Model", s.heli);
  auto* events = model->AddComponent<HelperHelicopterAnimEvent>();
  events->HelicopterCore = s.heli;
  // The operation is called by name, as an animation event would do it, and the component passes
  // it on to the helicopter.
  ASSERT_TRUE(s.w.CallOperation(*events, "CallTeleport"));
  EXPECT_EQ(s.h->nearestspawn.get(), s.drops[1]) << "(-150, 8, 60) is nearer than (200, 8, 0) to x < 0";
  EXPECT_NEAR(glm::distance(s.heli->transform().position(), s.drops[1]->transform().position()), 0, 1e-3);
  EXPECT_NEAR(glm::distance(s.car->transform().position(), s.drops[1]->transform().position() + under), 0,
              0.05f);
  // Found but not delivered is the state between jump and release: the car is at the drop point
  // and still on the rope.
  EXPECT_TRUE(s.h->isFound);
  EXPECT_FALSE(s.h->isDelivered);
  s.w.Frame(kFrame);
  EXPECT_EQ(s.Shot(), 4);
  EXPECT_TRUE(LogHas(s.w, "Cam3"));
  EXPECT_TRUE(LogHas(s.w, "Found set new destination"));
  RunFor(s.w, 0.5f);
  EXPECT_NEAR(glm::distance(s.car->transform().position(), s.drops[1]->transform().position() + under), 0,
              0.3f)
      << "carried: the helicopter holds still over the drop point";

  // The release: the driving view and the HUD back, the car falls free, the helicopter
  // climbs away and is gone 40 m from the drop point.
  ASSERT_TRUE(s.w.CallOperation(*events, "CallReactive"));
  EXPECT_TRUE(s.DrivingView());
  EXPECT_EQ(s.hud->shows, 1);
  EXPECT_TRUE(s.h->isDelivered);
  // From the release on, the target is the drop point instead of the car, so the helicopter flies
  // away from a fixed place and not from a falling car.
  EXPECT_EQ(s.h->CarTarget.get(), s.drops[1]);
  EXPECT_EQ(s.joint->connectedBody.get(), nullptr) << "the drop point has no body";
  EXPECT_FALSE(s.rope->enabled());
  EXPECT_TRUE(LogHas(s.w, "Disconnected"));
  // Under normal gravity a free car drops about 0.44 m in 0.3 s, so the 0.2 m asked for below
  // tells falling from hanging.
  const float carY = s.car->transform().position().y;
  RunFor(s.w, 0.3f);
  EXPECT_LT(s.car->transform().position().y, carY - 0.2f) << "falling";
  EXPECT_TRUE(LogHas(s.w, "ByeBye"));
  EXPECT_TRUE(s.StepUntil([&] { return !s.heli->activeSelf(); }, 20));
  EXPECT_GE(glm::distance(s.heli->transform().position(), s.drops[1]->transform().position()), 40);
  EXPECT_TRUE(s.DrivingView());
  EXPECT_FALSE(s.carBody->isKinematic);
  EXPECT_EQ(s.w.time().timeScale, 1);
}

// The animation raises the two events; a second call starts over from activation,
// without a shot until the helicopter is within 8 m.
TEST(HelperHelicopter, TheAnimationDrivesTheJumpAndReleaseAndASecondCallStartsOver) {
  HeliScene s;
  // The model is a child of the helicopter, so its animation stands still while the helicopter is
  // inactive and starts with each fetch.
  Entity* model = s.w.CreateEntity("Model", s.heli);
  model->AddComponent<HelperHelicopterAnimEvent>()->HelicopterCore = s.heli;
  AddAnimator(
      model, ControllerFromJson(Json::parse(R"({"defaultState": "Fly", "states": [{"name": "Fly", "clip": )" +
                                            XClip("[[0, 0]]", 9, R"([{"time": 5, "function": "CallTeleport"},
                                                  {"time": 7, "function": "CallReactive"}])") +
                                            "}]}")));
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call == 0 ? "first call" : "second call");
    s.w.log().Clear();
    s.heli->SetActive(true);
    EXPECT_NEAR(
        glm::distance(s.heli->transform().position(), s.car->transform().position() + Vec3(20, 20, 20)), 0,
        1e-3);
    s.w.Frame(kFrame);
    // Written as an equality to check both directions: shot 1 must be on in the first call and
    // must not be on in the second.
    EXPECT_EQ(s.Shot() == 1, call == 0) << "the first shot only on the first call";
    if (call == 1) {
      EXPECT_EQ(s.w.log().Count("Cam0"), 0u);
    }
    // The frame above plus these 5 s bring the clip just past the event at 5 s, and 2 s more bring
    // it past the one at 7 s.
    RunFor(s.w, 5);
    EXPECT_TRUE(s.h->isFound);
    EXPECT_NEAR(
        glm::distance(s.heli->transform().position(), s.drops[call == 0 ? 1 : 0]->transform().position()), 0,
        1e-3);
    RunFor(s.w, 2);
    EXPECT_TRUE(s.h->isDelivered);
    EXPECT_TRUE(s.DrivingView());
    EXPECT_TRUE(s.StepUntil([&] { return !s.heli->activeSelf(); }, 20));
    EXPECT_FALSE(s.h->anim1 || s.h->anim2 || s.h->anim3 || s.h->anim4) << "every shot flag is off by now";
    // Next call from where this one left the car (the drop point).
    RunFor(s.w, 3);
    // At x = 150 the drop point at x = 200 is 50 m away and the one at x = -150 more than 300 m,
    // so the second jump has to choose drop 0.
    if (call == 0) {
      // From near the first drop point, the other one is nearer the second time.
      s.car->transform().SetPosition({150, 0.5f, 0});
      RunFor(s.w, 0.5f);
    }
  }
}

TEST(HelperHelicopter, NearestDropPointAtEachPlaceTheEarlierOnATie) {
  struct Case {
    Vec3 heliAt;
    int nearest;
  };
  // Distance counts from the helicopter. From (25, 8, 0) drops 0 and 2 are both exactly 25 m away
  // and the earlier one wins; at (0, 8, 0) the distance to drop 2 is 0, which must count as
  // nearest.
  const Case cases[] = {
      {{190, 10, 0}, 0}, {{-140, 10, 50}, 1}, {{0, 8, 0}, 2}, {{25, 8, 0}, 0} /* tie between 0 and 2 */};
  HeliScene s({{50, 8, 0}, {-150, 8, 60}, {0, 8, 0}});
  for (const Case& c : cases) {
    s.heli->transform().SetPosition(c.heliAt);
    EXPECT_EQ(s.h->NearestSpawn(), s.drops[static_cast<size_t>(c.nearest)]) << glm::to_string(c.heliAt);
  }
  // The vector type is spelled out because a bare {} would fit the constructor taking options as
  // well. With no drop points the answer is null.
  HeliScene none(std::vector<Vec3>{});
  EXPECT_EQ(none.h->NearestSpawn(), nullptr);
}

TEST(HelperHelicopter, AJumpBeforeTheHookLeavesTheCarWhereItWas) {
  for (bool within8 : {false, true}) {
    SCOPED_TRACE(within8 ? "after the dust began" : "still far");
    HeliScene s;
    s.heli->SetActive(true);
    // Stops on the first frame within 8 m, before the hook catches at 6 m. The test for more than
    // 0 skips the time before the first measurement.
    if (within8)
      ASSERT_TRUE(s.StepUntil([&] { return s.h->DistanceToCar > 0 && s.h->DistanceToCar <= 8; }));
    else
      s.w.Frame(kFrame);
    const Vec3 carAt = s.car->transform().position();
    // Asked before the jump, because the answer depends on where the helicopter is; afterwards it
    // would simply name the point it stands at.
    Entity* nearest = s.h->NearestSpawn();
    ASSERT_NE(nearest, nullptr);
    s.h->TeleportCar();
    RunFor(s.w, 0.5f);
    EXPECT_NEAR(glm::distance(s.heli->transform().position(), nearest->transform().position()), 0, 1e-3);
    EXPECT_NEAR(glm::distance(s.car->transform().position(), carAt), 0, 0.05f) << "the car stays";
    // The car is thawed when the dust begins, so after a jump from farther away it is still
    // frozen.
    EXPECT_EQ(s.carBody->isKinematic, !within8);
  }
}

// ---- interrupted: no camera, time scale or HUD left behind ----

struct Interruption {
  const char* name;
  float after;  // seconds into the fetch
  // Has to leave s.car pointing at the car that now exists, or null, because the checks afterwards
  // read it.
  std::function<void(HeliScene&)> interrupt;
};

TEST(HelperHelicopter, AnInterruptedFetchGivesBackTheDrivingViewAndTheCar) {
  const Interruption cases[] = {
      {"car fixed while the helicopter comes", 0.3f,
       [](HeliScene& s) {
         // A fix: the car goes, a fresh one comes 0.1 s later where it stood.
         s.w.Destroy(s.car);
         // Completes the destruction, so that the helicopter spends the next 0.1 s without any car
         // before the fresh one appears.
         s.w.Frame(kFrame);
         RunFor(s.w, 0.1f);
         Entity* fresh = s.w.CreateEntity("Car");
         fresh->SetTag("Player");
         fresh->AddComponent<Rigidbody>();
         s.car = fresh;
         s.carBody = fresh->GetComponent<Rigidbody>();
       }},
      {"car repaired while it hangs on the rope", 3,
       [](HeliScene& s) {
         s.w.Destroy(s.car);
         s.w.Frame(kFrame);
         s.car = nullptr;
       }},
      {"helicopter deactivated while the car waits frozen", 0.2f,
       [](HeliScene& s) { s.heli->SetActive(false); }},
      {"helicopter deactivated while the car hangs", 3, [](HeliScene& s) { s.heli->SetActive(false); }},
      {"helicopter destroyed", 1, [](HeliScene& s) { s.w.Destroy(s.heli); }},
  };
  for (const Interruption& c : cases) {
    SCOPED_TRACE(c.name);
    HeliScene s;
    // One case destroys the helicopter, so this reference is asked whether it still exists;
    // s.heli, s.rope and s.joint may be used only if it does.
    EntityRef heli = s.heli;
    s.heli->SetActive(true);
    RunFor(s.w, c.after);
    // Makes sure that the interruption falls in the middle of a fetch; otherwise the driving view
    // below would prove nothing.
    ASSERT_TRUE(s.HeliView());
    c.interrupt(s);
    RunFor(s.w, 0.1f);
    EXPECT_TRUE(s.DrivingView());
    // Exactly one show: the HUD comes back, and no second way of ending the fetch shows it again.
    EXPECT_EQ(s.hud->shows, 1);
    EXPECT_EQ(s.w.time().timeScale, 1);
    EXPECT_FALSE(heli.get() && heli->activeSelf()) << "the helicopter is gone";
    if (heli.get()) {
      EXPECT_FALSE(s.rope->enabled());
      EXPECT_EQ(s.joint->connectedBody.get(), nullptr) << "nothing hangs on the joint";
    }
    // Skipped when the repaired car has no successor, which the case marks with a null s.car.
    if (s.car && s.car->GetComponent<Rigidbody>()) {
      EXPECT_FALSE(s.car->GetComponent<Rigidbody>()->isKinematic) << "the car is free";
    }
    // The helicopter can be called again and fetches the car there is now.
    if (heli.get() && s.car) {
      // Goes through activation again, so the target must be looked up afresh; a remembered one
      // could be the destroyed car.
      heli->SetActive(true);
      EXPECT_EQ(s.h->CarTarget.get(), s.car);
      EXPECT_TRUE(s.HeliView());
    }
  }
}

TEST(HelperHelicopter, LeavingTheSceneMidFetchLeavesNothingBehind) {
  AssetDir dir("heli-leave");
  dir.Write("scenes/build.json", R"({"scenes": ["Garage"]})");
  dir.Write("scenes/Garage.json",
            R"({"entities": [{"name": "GarageCamera", "components": [{"type": "Camera"}]}]})");
  // Leaves once early in the fetch and once at 3 s, when the car hangs on the joint.
  for (float after : {0.5f, 3.0f}) {
    SCOPED_TRACE(after);
    HeliScene s(dir.Options());
    s.heli->SetActive(true);
    RunFor(s.w, after);
    ASSERT_TRUE(s.HeliView());
    ASSERT_TRUE(s.w.scenes().LoadNow("Garage"));
    RunFor(s.w, 0.5f);
    EXPECT_EQ(s.w.time().timeScale, 1);
    std::vector<Camera*> cameras = s.w.FindObjectsOfType<Camera>(true);
    // The sky camera is the one Camera component HeliScene creates, so a count of 1 means it went
    // with the old scene. The count must hold before cameras[0] is read.
    ASSERT_EQ(cameras.size(), 1u) << "the garage's camera alone";
    EXPECT_TRUE(cameras[0]->IsActiveAndEnabled());
    EXPECT_EQ(s.w.FindObjectOfType<HelperHelicopter>(true), nullptr);
    for (const LogLine& l : s.w.log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  }
}

TEST(HelperHelicopter, WithoutACarItSaysSoAndPutsItselfAway) {
  HeliScene s;
  s.w.Destroy(s.car);
  // Lets the destruction finish, so that activation finds no car at all.
  s.w.Frame(kFrame);
  s.heli->SetActive(true);
  EXPECT_TRUE(s.DrivingView()) << "no cut-scene for nothing";
  // Activation itself must leave the view alone; switching the helicopter off may take until the
  // next frame.
  s.w.Frame(kFrame);
  EXPECT_FALSE(s.heli->activeSelf());
  EXPECT_TRUE(s.w.log().Contains("HelperHelicopter: there is no car tagged \"Player\" to fetch"));
}

}  // namespace
}  // namespace kc::test
