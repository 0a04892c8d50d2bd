// The drone's radio link: the signal widget at the distances that matter (every
// comparison is strict), the snap back beyond the range, and the water state until the
// fix button. The drone is a body with the flight controller, flown by moving it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PropsFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/drone/DroneController.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessing.h"
#include "platform/vehicle/VehicleController.h"
#include "props/DroneDistanceLimit.h"
#include "props/DroneLauncher.h"

namespace kc::test {
namespace {

// The tests move the drone away from here along x, so the offset they add is exactly its distance
// from the launch point.
const Vec3 kLaunch{0, 20, 0};

// A world with the drone, its link and every widget object the link switches. The link's objects
// start in a known state, so each test can read what a pass changed.
struct DroneScene {
  World w;
  Entity* drone = nullptr;
  Rigidbody* body = nullptr;
  DroneController* flight = nullptr;
  AudioSource* sound = nullptr;
  DroneDistanceLimit* link = nullptr;
  PostProcessing* glitch = nullptr;
  Entity *glitchSound, *respawn, *lowText, *waterStatus, *bars, *fix, *splash, *sparks;
  std::vector<Entity*> bar;  // Bar5 .. Bar1

  Entity* Obj(const std::string& name, bool active, Entity* parent = nullptr) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
  }

  // The drone stays inactive while its components are added and the link's references are filled
  // in. Activating it last means the link starts with everything assigned and with the drone
  // already at kLaunch, which startPosition is expected to hold.
  DroneScene() {
    drone = w.CreateEntity("Drone");
    drone->SetActive(false);
    drone->transform().SetPosition(kLaunch);
    body = drone->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 1.5f;
    drone->AddComponent<SphereCollider>()->radius = 0.3f;
    flight = drone->AddComponent<DroneController>();
    flight->keyboardControl = false;
    sound = drone->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    link = drone->AddComponent<DroneDistanceLimit>();
    link->DroneSamOSebe = drone;

    Entity* effect = w.CreateEntity("DroneEffect");
    glitch = effect->AddComponent<PostProcessing>();
    glitch->SetEnabled(false);
    link->DroneEffect = effect;
    glitchSound = Obj("GlitchSound", false);
    respawn = Obj("DroneRespawn", true);
    respawn->transform().SetPosition({5, 2, 5});
    respawn->transform().SetLocalEulerAngles({0, 45, 0});
    lowText = Obj("LowSignal", false);
    waterStatus = Obj("WaterStatus", false);
    bars = Obj("SignalBars", true);
    // Bar5 lands at index 0 and Bar1 at index 4, the order in which the link's fields are filled
    // below.
    for (int i = 5; i >= 1; --i) bar.push_back(Obj("Bar" + std::to_string(i), true, bars));
    fix = Obj("FixButton", false);
    splash = Obj("Splash", false);
    sparks = Obj("Sparks", false);
    link->GlitchSoundEffect = glitchSound;
    link->RespawnPoint = respawn;
    link->LowSingalText = lowText;
    link->WaterDroneStatus = waterStatus;
    link->SignalBars = bars;
    link->Bar5 = bar[0];
    link->Bar4 = bar[1];
    link->Bar3 = bar[2];
    link->Bar2 = bar[3];
    link->Bar1 = bar[4];
    link->FixButton = fix;
    link->DroneWaterSplash = splash;
    link->DroneElectricDamage = sparks;
    drone->SetActive(true);  // launched here
    w.Frame(kFrame);
  }
  int Bars() const {
    int n = 0;
    // activeSelf ignores the parent, so the count stays meaningful even while SignalBars itself is
    // switched off.
    for (Entity* b : bar) n += b->activeSelf();
    return n;
  }
  // Flies the drone to this distance from the launch point and lets the next pass come.
  void HoverAt(float d) {
    // HoldHere comes after the teleport so that the controller holds the new place and not the old
    // one. The link checks once a second, so one second of frames brings one pass.
    body->Teleport(kLaunch + Vec3(d, 0, 0), Quat(1, 0, 0, 0));
    flight->HoldHere();
    RunFor(w, 1.0f);
  }
  bool AtRespawn() const {
    // Allows 5 cm, since the drone may already have hovered for some frames after being put back.
    return glm::distance(drone->transform().position(), respawn->transform().position()) < 0.05f;
  }
};

TEST(DroneDistanceLimit, TheSignalAtEachDistance) {
  struct Case {
    float d;
    int bars;
    bool low, glitch, reset;
  };
  // The rows sit on and just beyond each limit. At exactly 10 the fifth bar is already gone, while
  // at exactly 40, 50 and 70 the low-signal text, the glitch and the reset have not come yet; they
  // need 40.5, 50.5 and 70.5.
  const Case cases[] = {
      {0, 5, false, false, false},     {9.9f, 5, false, false, false}, {10, 4, false, false, false},
      {29.9f, 4, false, false, false}, {30, 3, false, false, false},   {40, 2, false, false, false},
      {40.5f, 2, true, false, false},  {50, 1, true, false, false},    {50.5f, 1, true, true, false},
      {60, 0, true, true, false},      {70, 0, true, true, false},     {70.5f, 0, true, false, true},
  };
  // One scene serves all rows, so each row also checks the change from the state the previous one
  // left.
  DroneScene s;
  EXPECT_EQ(s.link->startPosition, kLaunch);
  EXPECT_EQ(s.link->droneScript.get(), s.flight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    s.HoverAt(c.d);
    if (c.reset) {
      EXPECT_TRUE(s.AtRespawn()) << "put back";
      EXPECT_NEAR(s.drone->transform().eulerAngles().y, 45, 0.5f);
      EXPECT_NEAR(glm::length(s.body->velocity), 0, 0.3f);
      EXPECT_FALSE(s.glitch->enabled()) << "the effect goes off with the snap";
      // After a reset the row's bar count and text flag are not compared; the bars are read once
      // more after the loop.
      continue;
    }
    EXPECT_FALSE(s.AtRespawn());
    EXPECT_EQ(s.Bars(), c.bars);
    EXPECT_EQ(s.lowText->activeSelf(), c.low);
    EXPECT_EQ(s.glitch->enabled(), c.glitch);
    EXPECT_EQ(s.glitchSound->activeSelf(), c.glitch) << "sound and effect together";
  }
  // Put back 19 m from the launch point, which has not moved: the next pass shows that.
  RunFor(s.w, 1);
  EXPECT_EQ(s.link->startPosition, kLaunch);
  // From (0, 20, 0) to (5, 2, 5) is the root of 25 + 324 + 25, about 19.3, which falls in the
  // four-bar band from 10 to below 30.
  EXPECT_EQ(s.Bars(), 4);
  EXPECT_FALSE(s.glitchSound->activeSelf());
}

TEST(DroneDistanceLimit, ChecksOnceASecondAndStopsWhenDisabled) {
  DroneScene s;
  RunFor(s.w, 0.5f);
  s.body->Teleport(kLaunch + Vec3(45, 0, 0), Quat(1, 0, 0, 0));
  s.flight->HoldHere();
  // About 0.9 s have passed since the launch, just short of the first pass. The next 0.2 s go
  // beyond it, and 45 lies in the two-bar band from 40 to below 50.
  RunFor(s.w, 0.4f);
  EXPECT_EQ(s.Bars(), 5) << "no pass yet";
  RunFor(s.w, 0.2f);
  EXPECT_EQ(s.Bars(), 2);
  s.link->SetEnabled(false);
  // Back at the launch point a pass would show five bars again, so the count staying at two proves
  // that none ran in these two seconds.
  s.body->Teleport(kLaunch, Quat(1, 0, 0, 0));
  RunFor(s.w, 2);
  EXPECT_EQ(s.Bars(), 2) << "no checks while disabled";
}

TEST(DroneDistanceLimit, WaterGroundsTheDroneUntilTheFixButton) {
  // One distance on each side of the glitch limit of 50. Water turns the glitch sound on at both;
  // the next pass turns it off at 20 and keeps it at 55.
  for (float d : {20.0f, 55.0f}) {
    SCOPED_TRACE(d);
    DroneScene s;
    Entity* lake = s.w.CreateEntity("Lake");
    lake->SetTag("Water");
    // The water is centred at y = 15 and 4 high, so it spans 13 to 17. The drone hovering at 20 is
    // clear of it, and the teleport to 16 puts it inside.
    lake->transform().SetPosition(kLaunch + Vec3(d, -5, 0));
    auto* water = lake->AddComponent<BoxCollider>();
    water->size = {20, 4, 20};
    water->isTrigger = true;
    s.HoverAt(d);
    // Down into the water.
    s.body->Teleport(kLaunch + Vec3(d, -4, 0), Quat(1, 0, 0, 0));
    // The overlap is found by a physics step, so frames have to run before the link's reaction can
    // be read.
    s.w.Frame(kFrame);
    s.w.Frame(kFrame);
    EXPECT_FALSE(s.bars->activeSelf());
    EXPECT_FALSE(s.flight->motorOn);
    EXPECT_FALSE(s.flight->enabled());
    EXPECT_TRUE(s.body->useGravity);
    EXPECT_FALSE(s.sound->enabled());
    EXPECT_TRUE(s.waterStatus->activeSelf());
    EXPECT_TRUE(s.fix->activeSelf() && s.splash->activeSelf() && s.sparks->activeSelf());
    EXPECT_TRUE(s.glitchSound->activeSelf());
    RunFor(s.w, 1.1f);
    EXPECT_EQ(s.glitchSound->activeSelf(), d > 50) << "the next pass decides the glitch sound";
    EXPECT_LT(s.drone->transform().position().y, kLaunch.y - 4) << "sinking";

    // No frame runs before the checks below, so the operation itself has to move the drone and
    // undo each change the water made.
    ASSERT_TRUE(s.w.CallOperation(*s.link, "FixAndRespawn"));
    EXPECT_TRUE(s.AtRespawn());
    EXPECT_TRUE(s.bars->activeSelf());
    EXPECT_TRUE(s.flight->motorOn && s.flight->enabled());
    EXPECT_FALSE(s.body->useGravity);
    EXPECT_TRUE(s.sound->enabled());
    EXPECT_FALSE(s.glitchSound->activeSelf() || s.waterStatus->activeSelf());
    EXPECT_FALSE(s.fix->activeSelf() || s.splash->activeSelf() || s.sparks->activeSelf());
    // Two seconds would show a drone that still falls or drifts, which the check right after the
    // call cannot.
    RunFor(s.w, 2);
    EXPECT_NEAR(glm::distance(s.drone->transform().position(), s.respawn->transform().position()), 0, 0.3f)
        << "hovers where it was put";
  }
}

TEST(DroneDistanceLimit, ForceRespawnOnlyPutsTheDroneBack) {
  DroneScene s;
  s.HoverAt(45);
  // A velocity set by hand gives the respawn something to clear; it is read back before any
  // physics step could change it.
  s.body->velocity = {3, 0, 0};
  ASSERT_TRUE(s.w.CallOperation(*s.link, "ForceRespawnDrone"));
  EXPECT_TRUE(s.AtRespawn());
  EXPECT_NEAR(glm::length(s.body->velocity), 0, 1e-4);
  // The text came on at 45. The respawn point is only about 19.3 from the launch point, so a pass
  // would have switched it off.
  EXPECT_TRUE(s.lowText->activeSelf()) << "the widget waits for the next pass";
}

// ---- the HUD's launcher ----------------------------------------------------------------------

// HudProbe is registered by the helicopter's tests.

struct LaunchScene {
  World w;
  Entity* car = nullptr;
  VehicleController* vc = nullptr;
  Entity* drone = nullptr;
  DroneController* flight = nullptr;
  Entity* view = nullptr;
  Camera* main = nullptr;
  Entity* sky = nullptr;
  Entity* droneUi = nullptr;
  Entity* button = nullptr;
  HudProbe* hud = nullptr;
  DroneLauncher* launcher = nullptr;
  LaunchScene() {
    car = w.CreateEntity("Car");
    car->SetTag("Player");
    // The car is away from the origin and turned by 90 degrees, so a drone that ignored the car's
    // position or heading would fail the takeoff checks.
    car->transform().SetPositionAndRotation({10, 1, 20}, AngleAxis(90, kUp));
    // Kinematic, because the scene has no ground and the car would otherwise fall away from the
    // height the tests expect.
    car->AddComponent<Rigidbody>()->isKinematic = true;
    vc = car->AddComponent<VehicleController>();
    vc->canControl = true;
    drone = w.CreateEntity("Drone");
    drone->SetActive(false);
    drone->AddComponent<Rigidbody>()->useGravity = false;
    flight = drone->AddComponent<DroneController>();
    flight->keyboardControl = false;
    view = w.CreateEntity("DroneView");
    view->SetActive(false);
    main = w.CreateEntity("MainCamera")->AddComponent<Camera>();
    sky = w.CreateEntity("SkyCamera");
    droneUi = w.CreateEntity("DroneUI");
    droneUi->SetActive(false);
    button = w.CreateEntity("DroneButton");
    hud = w.CreateEntity("DriveCanvas")->AddComponent<HudProbe>();
    // None of the fields set below names the car, so the launcher has to find it by itself.
    launcher = w.CreateEntity("DroneLauncher")->AddComponent<DroneLauncher>();
    launcher->Drone = drone;
    launcher->DroneView = view;
    launcher->MainCamera = main;
    launcher->WorldSkyCamera = sky;
    launcher->DroneUI = droneUi;
    launcher->LaunchButton = button;
    launcher->UI = &hud->entity();
    launcher->launchHeight = 2.5f;
    w.Frame(kFrame);
  }
  // True only when everything a launch switches is back in its driving state. It reads the car's
  // controller, so it must not be called once the car is destroyed.
  bool DrivingView() const {
    return main->enabled() && sky->activeSelf() && !view->activeSelf() && !droneUi->activeSelf() &&
           button->activeSelf() && !hud->hidden && !drone->activeSelf() && vc->canControl;
  }
};

TEST(DroneLauncher, TakesOffOverTheCarAndComesBackToTheDrivingView) {
  LaunchScene s;
  ASSERT_TRUE(s.DrivingView());
  s.launcher->Launch();
  EXPECT_TRUE(s.launcher->flying);
  EXPECT_TRUE(s.drone->activeSelf());
  // The car's height of 1 plus the launchHeight of 2.5 gives 3.5, directly above the car.
  EXPECT_LT(glm::distance(s.drone->transform().position(), Vec3(10, 3.5f, 20)), 1e-3f);
  // A dot product above 0.999 means the two headings differ by less than about 2.6 degrees.
  EXPECT_GT(glm::dot(s.drone->transform().forward(), s.car->transform().forward()), 0.999f);
  EXPECT_FALSE(s.main->enabled());
  EXPECT_FALSE(s.sky->activeSelf());
  EXPECT_TRUE(s.view->activeSelf());
  EXPECT_TRUE(s.droneUi->activeSelf());
  EXPECT_FALSE(s.button->activeSelf());
  EXPECT_TRUE(s.hud->hidden);
  EXPECT_FALSE(s.vc->canControl) << "the keys fly the drone, not the car";
  RunFor(s.w, 1);
  EXPECT_NEAR(s.drone->transform().position().y, 3.5f, 0.3f) << "it hovers where it took off";
  s.launcher->Launch();  // a second press while flying changes nothing
  s.launcher->Land();
  EXPECT_TRUE(s.DrivingView());
  s.launcher->Land();  // landing twice is harmless
  // One flight with two Land calls shows the HUD once, so the second Land did not repeat the work.
  EXPECT_EQ(s.hud->shows, 1);
}

TEST(DroneLauncher, TheCarGoingOrTheLauncherOffLandsTheDrone) {
  for (bool destroyCar : {true, false}) {
    SCOPED_TRACE(destroyCar ? "car fixed away" : "launcher disabled");
    LaunchScene s;
    // On the ground Toggle launches, so this covers the button's way into flight as well.
    s.launcher->Toggle();
    ASSERT_TRUE(s.launcher->flying);
    if (destroyCar)
      s.w.Destroy(s.car);
    else
      s.launcher->SetEnabled(false);
    // The test never calls Land; these frames give the launcher time to react to the lost car.
    s.w.Frame(kFrame);
    s.w.Frame(kFrame);
    EXPECT_FALSE(s.launcher->flying);
    // The parts of the driving view are checked one by one because the car's controller is gone in
    // the first case.
    EXPECT_TRUE(s.main->enabled() && s.sky->activeSelf() && !s.view->activeSelf() && !s.drone->activeSelf());
    EXPECT_FALSE(s.hud->hidden);
  }
}

TEST(DroneLauncher, WithNoCarThereIsNothingToLaunchFrom) {
  LaunchScene s;
  s.w.Destroy(s.car);
  // Lets the destruction finish, so that Launch looks for a car in a world without one.
  s.w.Frame(kFrame);
  s.launcher->Launch();
  EXPECT_FALSE(s.launcher->flying);
  EXPECT_FALSE(s.drone->activeSelf());
  // The refusal has to be logged, and the text must match the launcher's message.
  EXPECT_GT(s.w.log().Count("DroneLauncher: no car to launch the drone from"), 0);
}

}  // namespace
}  // namespace kc::test
