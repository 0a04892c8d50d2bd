// Deep water with real physics: a car that falls in floats with damped motion, drowns its
// engine after 5 s afloat and widens its band from 4.5 s on; water-level zones; the
// repair-and-teleport controls; the underwater filter and sound; the kill volume.
#include <gtest/gtest.h>

#include "EnvFixture.h"
#include "environment/CarWaterLvlTrigger.h"
#include "environment/FloatObjectScript.h"
#include "environment/Underwater.h"
#include "environment/WaterPlayerDestroyer.h"
#include "environment/changewaterleve.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {
namespace {

// Moves cars, a crate and a camera through trigger boxes and steps the physics, so that the water
// components react to real enter, stay and exit events. Volume makes the boxes, centred on the
// given point, and FloatCar makes a car whose tagged probe is what level zones look for. A body is
// placed first and the world is then run for a few 0.02 s steps, because the components learn of
// the move only through the physics. The band test instead sets the float script's state by hand
// and checks what a single step makes of it.
Entity* Volume(World& w, const char* name, Vec3 at, Vec3 size, const char* tag = "") {
  Entity* e = w.CreateEntity(name);
  e->SetTag(tag);
  e->transform().SetPosition(at);
  auto* box = e->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return e;
}

// A car body (no wheels: the engine is all the controller is asked for) with its float
// script and a level-zone collider below it tagged "ChangeWaterLvl".
struct FloatCar {
  Entity* e;
  Rigidbody* body;
  FloatObjectScript* f;
  VehicleController* vc;
  Entity* message;
  // A kinematic car ignores gravity and stays where a test puts it; the default one falls and
  // floats under real forces.
  FloatCar(World& w, const char* name, Vec3 at, bool kinematic = false) {
    e = w.CreateEntity(name);
    // Kept inactive while it is built, so that the scripts wake only at the end, when the
    // colliders, the probe and the damage message are in place.
    e->SetActive(false);
    e->SetTag("Player");
    e->transform().SetPosition(at);
    body = e->AddComponent<Rigidbody>();
    body->mass = 1200;
    body->isKinematic = kinematic;
    e->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4};
    Entity* probe = w.CreateEntity("LevelProbe", e);
    probe->SetTag("ChangeWaterLvl");
    auto* s = probe->AddComponent<SphereCollider>();
    s->radius = 0.3f;
    s->isTrigger = true;
    vc = e->AddComponent<VehicleController>();
    vc->registerAsPlayerVehicle = false;
    f = e->AddComponent<FloatObjectScript>();
    message = w.CreateEntity("EngineDamage");
    message->SetActive(false);
    f->engineDamageText = message;
    e->SetActive(true);
  }
};

TEST(FloatObjectScript, ACarInTheWaterFloatsSluggishlyDrownsAfterFiveSecondsAndWidensItsBand) {
  World w;
  // The box is 20 high and centred at -10, so the surface lies at y = 0.
  Volume(w, "WaterCollider", {0, -10, 0}, {200, 20, 200}, "Water");
  // The body is 1.2 high, so at y = 1 its underside is 0.4 above the surface and the car has to
  // fall in by itself.
  FloatCar car(w, "Car", {0, 1, 0});
  float afloatBefore = 0;
  bool engineOffSeen = false;
  int stepsAfloat = 0;
  for (int step = 0; step < 400; ++step) {  // 8 s
    w.Frame(0.02f);
    const float afloat = car.f->timeEngineDamage;
    // The timer stays at 0 until the car floats; those falling steps must not count towards
    // stepsAfloat.
    if (afloat == 0) continue;
    ++stepsAfloat;
    ASSERT_TRUE(car.f->VoVode);
    ASSERT_GT(car.f->forceFactor, 0);
    // True only in the step in which the timer passes 4 s, a moment before both the widening and
    // the engine's end.
    if (afloatBefore <= 4.0f && afloat > 4.0f) {
      EXPECT_TRUE(car.vc->engineRunning) << "4 s afloat: the engine still runs";
      EXPECT_FLOAT_EQ(car.f->floatThreshold, 2);
    }
    if (!engineOffSeen && !car.vc->engineRunning) {
      engineOffSeen = true;
      // The previous reading may be at most one step of 0.02 s short of 5; the extra 0.001 allows
      // for rounding.
      EXPECT_NEAR(afloatBefore, 5, 0.021f) << "off at the first step past 5 s";
      EXPECT_TRUE(car.message->activeSelf());
      EXPECT_EQ(afloat, 5.0f);
    }
    afloatBefore = afloat;
  }
  EXPECT_TRUE(engineOffSeen);
  // From 4.5 s afloat the band grew 5 a second of floating.
  EXPECT_GT(stepsAfloat * 0.02f, 7.0f);
  // Floating time is counted in steps. With 380 steps, for example, it is 7.6 s and the band is 2
  // + 5 * 3.1 = 17.5. The tolerance is about one step's growth, 0.1.
  EXPECT_NEAR(car.f->floatThreshold, 2 + 5 * (stepsAfloat * 0.02f - 4.5f), 0.11f);
  // Damped hard: the car keeps a fifth of its velocity a step, so it barely moves.
  EXPECT_LT(glm::length(car.body->GetVelocity()), 0.5f);
  const float y = car.e->transform().position().y;
  EXPECT_LT(y, 1.0f);
  EXPECT_GT(y, -3.0f) << "it floats: it does not sink like a stone";
  // The limit is 36000 N, roughly three times the weight of the 1200 kg car, so the lift cannot
  // throw it out.
  EXPECT_LT(glm::length(car.f->floatForce), 1200 * 30.0f);

  // Out of the water the car is left alone.
  car.body->Teleport({0, 30, 0}, Quat(1, 0, 0, 0));
  RunFor(w, 0.1f);
  EXPECT_FALSE(car.f->VoVode);
}

TEST(FloatObjectScript, AboveItsBandACarGetsNoLiftAndItsTimerResetsButTheWiderBandStays) {
  World w;
  // Without gravity, a velocity after the step could come only from the float script, so zero
  // velocity proves that there was no lift.
  w.System<PhysicsWorld>().SetGravity({0, 0, 0});
  FloatCar car(w, "Car", {0, 2, 0});
  car.f->VoVode = true;  // in the water's volume, at the top of its band
  // The timer and the message start in the state of a car already afloat, so that the reset is
  // visible.
  car.f->timeEngineDamage = 3;
  car.message->SetActive(true);
  w.Frame(0.02f);
  EXPECT_EQ(car.f->forceFactor, 0);
  EXPECT_EQ(car.f->timeEngineDamage, 0);
  EXPECT_FALSE(car.message->activeSelf());
  EXPECT_EQ(car.body->GetVelocity(), Vec3(0));

  // The band: never below 1, never beyond its maximum.
  struct Case {
    float threshold, max, expected;
  };
  // One step past 4.5 s adds 5 * 0.02 = 0.1 to the band. 0.5 becomes 0.6 and is raised to 1,
  // 249.95 would pass 250 and is held there, and 10 becomes 10.1.
  for (Case c : {Case{0.5f, 250, 1}, Case{249.95f, 250, 250}, Case{10, 250, 10.1f}}) {
    // Half a unit below the surface, so the car is inside even the narrowest band and the timer is
    // not reset.
    car.body->Teleport({0, -0.5f, 0}, Quat(1, 0, 0, 0));
    car.f->floatThreshold = c.threshold;
    car.f->maxFloatThreshold = c.max;
    // Set again for each case, just past the 4.5 s at which the widening begins.
    car.f->timeEngineDamage = 4.6f;
    w.Frame(0.02f);
    EXPECT_NEAR(car.f->floatThreshold, c.expected, 1e-4f) << c.threshold;
  }
  car.f->floatThreshold = 20;
  // 25 is above the band of 20, so the step resets the timer as before.
  car.body->Teleport({0, 25, 0}, Quat(1, 0, 0, 0));
  w.Frame(0.02f);
  EXPECT_EQ(car.f->timeEngineDamage, 0);
  EXPECT_EQ(car.f->floatThreshold, 20) << "the widened band remains";
}

TEST(changewaterleve, AZoneSetsTheLevelInsideAndRestoresTheLastCarThatEntered) {
  World w;
  Entity* zone = Volume(w, "Zone", {0, 0, 0}, {10, 10, 10});
  auto* level = zone->AddComponent<changewaterleve>();
  level->newWaterLevel = -3;
  auto* controls = zone->AddComponent<CarWaterLvlTrigger>();
  Entity* gui = w.CreateEntity("RepairGuiAndTeleport");
  gui->SetActive(false);
  controls->RepairGuiAndTeleport = gui;
  // Both cars are kinematic and start far outside the zone, whose sides are 5 from its centre, so
  // they enter only when they are moved.
  FloatCar a(w, "A", {50, 0, 0}, true), b(w, "B", {-50, 0, 0}, true);
  // Different levels show whose value the zone puts back.
  a.f->waterLevel = 1;
  b.f->waterLevel = 2;
  w.Frame(0.02f);
  a.e->transform().SetPosition({0, 0, 0});
  RunFor(w, 0.06f);
  EXPECT_EQ(a.f->waterLevel, -3);
  EXPECT_TRUE(gui->activeSelf());
  // B enters while A is still inside, and the zone's stored car changes from A to B.
  b.e->transform().SetPosition({0, 0, 2});
  RunFor(w, 0.06f);
  EXPECT_EQ(b.f->waterLevel, -3);
  // An exit restores the stored car, not the one that leaves: A going out gives B its level 2 back
  // although B is still inside, and also hides the controls.
  a.e->transform().SetPosition({50, 0, 0});
  RunFor(w, 0.06f);
  EXPECT_EQ(a.f->waterLevel, -3) << "the zone keeps only the last car";
  EXPECT_EQ(b.f->waterLevel, 2) << "and restores that one";
  EXPECT_FALSE(gui->activeSelf());
  b.e->transform().SetPosition({-50, 0, 0});
  RunFor(w, 0.06f);
  EXPECT_EQ(b.f->waterLevel, 2);

  // Colliders without the tag, or without a float script on their root, change nothing.
  Entity* other = w.CreateEntity("Crate");
  other->transform().SetPosition({0, 0, 0});
  other->AddComponent<Rigidbody>()->isKinematic = true;
  other->AddComponent<BoxCollider>();
  other->SetTag("ChangeWaterLvl");
  RunFor(w, 0.06f);
  // The crate has the tag but no float script, so the reference to B must survive its entry.
  EXPECT_EQ(level->objScript.get(), b.f);
}

TEST(Underwater, TheFilterAndSoundFollowTheCameraUnderTheSurfaceByThePostProcessingOption) {
  for (int postSet : {0, 1}) {
    SCOPED_TRACE(postSet);
    World w;
    // Stored before the component is created, so that the option is there when it is first read.
    Prefs(w).SetInt("PostSet", postSet);
    Volume(w, "Lake", {0, -10, 0}, {100, 20, 100}, "Water");
    Entity* cam = w.CreateEntity("Camera");
    cam->transform().SetPosition({0, 5, 0});
    // The lake is a plain trigger box without a Rigidbody, so the camera brings the body that
    // makes the physics report their contact.
    cam->AddComponent<Rigidbody>()->isKinematic = true;
    auto* s = cam->AddComponent<SphereCollider>();
    s->radius = 0.2f;
    s->isTrigger = true;
    auto* effect = cam->AddComponent<PostProcessing>();
    // The effect starts as the option would have left it: off for 0, on for 1.
    effect->SetEnabled(postSet == 1);
    auto normal = std::make_shared<PostProcessProfile>();
    auto under = std::make_shared<PostProcessProfile>();
    effect->profile = normal;
    auto* water = cam->AddComponent<Underwater>();
    water->ObjPostProcess = cam;
    water->Filter1 = normal;
    water->UnderwaterFilter = under;
    water->zvuk = Source(w, "Bubbles", Loop());
    w.Frame(0.02f);
    EXPECT_FALSE(water->zvuk->isPlaying());
    cam->transform().SetPosition({0, -2, 0});
    RunFor(w, 0.06f);
    // Under water the effect is on even with the option at 0, since the filter could not be seen
    // otherwise.
    EXPECT_TRUE(effect->enabled());
    EXPECT_EQ(effect->profile, under);
    EXPECT_TRUE(water->zvuk->isPlaying());
    EXPECT_EQ(water->PostProcessorIndex, postSet);
    cam->transform().SetPosition({0, 5, 0});
    RunFor(w, 0.06f);
    // Coming up returns the effect to the option's state and does not simply leave it on.
    EXPECT_EQ(effect->enabled(), postSet == 1);
    EXPECT_EQ(effect->profile, normal);
    EXPECT_FALSE(water->zvuk->isPlaying()) << "paused";
  }
}

TEST(WaterPlayerDestroyer, RemovesThePlayersCarThatStaysInIt) {
  World w;
  // The box is 4 high around -20, from -22 to -18, so the car at y = 0 starts well outside it.
  auto* kill = Volume(w, "Kill", {0, -20, 0}, {50, 4, 50})->AddComponent<WaterPlayerDestroyer>();
  FloatCar car(w, "Car", {0, 0, 0}, true);
  Entity* crate = w.CreateEntity("Crate");
  crate->transform().SetPosition({5, -20, 0});
  crate->AddComponent<Rigidbody>()->isKinematic = true;
  crate->AddComponent<BoxCollider>();
  RunFor(w, 0.1f);
  EXPECT_FALSE(crate->destroyQueued()) << "only the player's car goes";
  // The reference reads as null once the entity is gone, whereas a plain pointer could not be
  // checked after the destruction.
  EntityRef ref = car.e;
  car.e->transform().SetPosition({0, -20, 0});
  RunFor(w, 0.1f);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_NE(w.Find("Crate"), nullptr);
  (void)kill;
}

}  // namespace
}  // namespace kc::test
