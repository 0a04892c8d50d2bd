// The four weather presets and what rain does later: the glass, the car bodies, the
// road, the wheels' spray and the rain ambience turn wet 40 s after rain begins and the
// road dries `dryDelay` after it ends; the cloud particles ease in whole counts; the
// search for the player's car; the wet wheels' spray; and wet roads driving wet.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EnvFixture.h"
#include "driving/CarSpawner.h"
#include "environment/WetRoadGrip.h"
#include "environment/WetWheels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {
namespace {

// The sky with a player's car that throws spray, reached through a spawner as in the
// driving scenes. The spawner's object is kept inactive: it creates no car of its own.
struct Rainy : Sky {
  Entity* car;
  WetWheels* spray;
  ParticleSystem* wheel;
  Entity* splash;

  Rainy() : Sky(0.5f) {
    // Built inactive, as a template is: the fields are set when the car is created.
    car = w.CreateEntity("Car");
    car->SetActive(false);
    car->SetTag("Player");
    car->AddComponent<VehicleController>();
    wheel = w.CreateEntity("WheelSpray", car)->AddComponent<ParticleSystem>();
    splash = w.CreateEntity("Splash", car);
    spray = car->AddComponent<WetWheels>();
    spray->WheelSplash = {nullptr, wheel};
    spray->SplashEffect = splash;
    car->SetActive(true);
    Entity* holder = w.CreateEntity("Spawner");
    holder->SetActive(false);
    holder->AddComponent<CarSpawner>()->Player = car;
    cycle->PlayerSpawner = holder;
    cycle->isCyclePaused = true;  // the weather alone
    w.Frame(kFrame);
    RunFor(w, 3);  // the start's dry road is in
  }
  bool wet() const { return glass->color().a > 0.7f && gloss() > 0.8f && spray->isActive; }
  bool dry() const { return glass->color().a < 0.01f && gloss() < 0.31f && !spray->isActive; }
};

TEST(WeatherPresets, RainBeginsAtOnceAndWetsGlassBodiesRoadAndSpray40SecondsLater) {
  Rainy s;
  EXPECT_TRUE(s.dry());
  EXPECT_FALSE(s.splash->activeSelf()) << "the spray starts switched off";
  s.cycle->RainyDay();
  EXPECT_TRUE(s.cycle->isRaining);
  EXPECT_TRUE(s.rainObject->activeSelf());
  EXPECT_TRUE(s.rainDrops->isPlaying);
  RunFor(s.w, 2.1f);
  EXPECT_NEAR(s.fog().fogDensity, 0.03f, 1e-6f);
  EXPECT_NEAR(s.sun->intensity, 0, 1e-4f);
  EXPECT_EQ(s.clouds->maxParticles, 300);
  EXPECT_FLOAT_EQ(s.clouds->rateOverTime, 50);
  RunFor(s.w, 37.8f);  // 39.9 s after the rain began
  EXPECT_TRUE(s.dry());
  EXPECT_FALSE(s.rain->isPlaying());

  RunFor(s.w, 0.2f);  // 40 s: the rain effects begin, each eased over 2 s
  EXPECT_TRUE(s.spray->isActive);
  EXPECT_TRUE(s.splash->activeSelf());
  EXPECT_TRUE(s.rain->isPlaying());
  EXPECT_GT(s.gloss(), 0.3f);
  RunFor(s.w, 2.1f);
  EXPECT_TRUE(s.wet());
  EXPECT_FLOAT_EQ(s.glass->color().a, 0.75f);
  EXPECT_FLOAT_EQ(s.glassSecond->GetFloat("_SecondAlpha"), 0.25f);
  EXPECT_NEAR(s.body->GetFloat("_BumpStrength"), 1, 1e-3f);
  EXPECT_FLOAT_EQ(s.gloss(), 0.85f);
  EXPECT_FLOAT_EQ(s.rain->volume, 0.2f);
  EXPECT_FLOAT_EQ(s.cycle->roadWetness(), 1);

  // Rain again while raining: only the Rain object and the fog repeat.
  s.rainObject->SetActive(false);
  s.cycle->RainyDay();
  EXPECT_TRUE(s.rainObject->activeSelf());
  RunFor(s.w, 45);
  EXPECT_TRUE(s.wet());

  // The end of rain: glass and bodies ease back at once, the road dries 5 s later.
  s.cycle->NormalDay();
  EXPECT_FALSE(s.cycle->isRaining);
  EXPECT_FALSE(s.rainObject->activeSelf());
  EXPECT_FALSE(s.rainDrops->isPlaying);
  EXPECT_TRUE(s.w.log().Contains("NORMAL"));
  RunFor(s.w, 2.1f);
  EXPECT_EQ(s.glass->color().a, 0);
  EXPECT_FLOAT_EQ(s.gloss(), 0.85f) << "the road is still wet";
  EXPECT_TRUE(s.spray->isActive);
  EXPECT_EQ(s.clouds->maxParticles, 50);
  RunFor(s.w, 3);  // 5.1 s after
  EXPECT_FALSE(s.spray->isActive);
  RunFor(s.w, 2.1f);
  EXPECT_TRUE(s.dry());
  EXPECT_FALSE(s.rain->isPlaying()) << "the rain layer faded out and stopped";
}

TEST(WeatherPresets, RainThatEndsWithin40SecondsNeverWetsButTheRoadStillDries) {
  Rainy s;
  s.cycle->RainyDay();
  RunFor(s.w, 10);
  s.cycle->NormalDay();
  std::set<bool> sprayed;
  for (int i = 0; i < 3000; ++i) {  // 60 s
    s.w.Frame(kFrame);
    EXPECT_LT(s.glass->color().a, 0.01f);
    EXPECT_LT(s.gloss(), 0.31f);
  }
  EXPECT_FALSE(s.spray->isActive);
  // The dry-road routine ran 5 s after and switched the spray off (it was never on).
  EXPECT_FALSE(s.splash->activeSelf());
}

TEST(WeatherPresets, ADryRoadPendingFromTheLastRainDriesTheNewRainUntilItsOwnEffectsCome) {
  Rainy s;
  s.cycle->RainyDay();
  RunFor(s.w, 42.5f);
  ASSERT_TRUE(s.wet());
  s.cycle->NormalDay();
  RunFor(s.w, 2);
  s.cycle->RainyDay();  // within dryDelay of the end
  RunFor(s.w, 5.2f);    // the old dry-road routine fires during the new rain
  EXPECT_FALSE(s.spray->isActive);
  EXPECT_LT(s.gloss(), 0.85f);
  RunFor(s.w, 2);
  EXPECT_FLOAT_EQ(s.gloss(), 0.3f);
  RunFor(s.w, 40 - 7.2f + 2.3f);  // 40 s after the new rain began, and the 2 s of easing
  EXPECT_TRUE(s.wet());
}

TEST(WeatherPresets, ClearSkyAndFogLeaveTheRainStateAndAPendingWettingAlone) {
  Rainy s;
  s.cycle->RainyDay();
  RunFor(s.w, 1);
  s.cycle->ClearSkyDay();
  EXPECT_TRUE(s.cycle->isRaining);
  EXPECT_FALSE(s.rainDrops->isPlaying);
  EXPECT_EQ(s.clouds->maxParticles, 50) << "clear-sky clouds at once";
  EXPECT_TRUE(s.rainObject->activeSelf());
  RunFor(s.w, 41.5f);
  EXPECT_TRUE(s.wet()) << "the rain effects still came";
  s.cycle->FogDay();
  RunFor(s.w, 2.1f);
  EXPECT_TRUE(s.cycle->isRaining);
  EXPECT_NEAR(s.fog().fogDensity, 0.04f, 1e-6f);
  EXPECT_EQ(s.glass->color().a, 0);
  EXPECT_FLOAT_EQ(s.gloss(), 0.85f) << "fog does not dry the road";
  s.cycle->NormalDay();
  EXPECT_FALSE(s.cycle->isRaining);

  // NormalDay while dry changes neither the clouds nor the road.
  RunFor(s.w, 10);
  s.cycle->ClearSkyDay();
  s.clouds->maxParticles = 77;
  s.cycle->NormalDay();
  RunFor(s.w, 10);
  EXPECT_EQ(s.clouds->maxParticles, 77);
  EXPECT_FLOAT_EQ(s.gloss(), 0.3f);
}

TEST(WeatherPresets, CloudParticlesEaseInWholeCountsRoundingHalvesToEven) {
  Sky s(0.5f);
  s.clouds->maxParticles = 301;
  s.cycle->clearSkyCloudMaxParticles = 45;  // 256 fewer over 2 s
  s.cycle->isRaining = true;
  const float frame = 1.0f / 256;  // exact in binary: the counts are 301 - k / 2
  s.w.Frame(frame);
  s.clouds->maxParticles = 301;
  s.cycle->NormalDay();  // starts the cloud-particle transition at once
  std::vector<int> counts{s.clouds->maxParticles};
  for (int k = 0; k < 5; ++k) {
    s.w.Frame(frame);
    counts.push_back(s.clouds->maxParticles);
  }
  // 300.5, 300, 299.5, 299, 298.5, 298
  EXPECT_EQ(counts, (std::vector<int>{300, 300, 300, 299, 298, 298}));
}

TEST(WeatherPresets, ThePlayerSearchRetriesOnceASecondAndGivesUpAfterTen) {
  Sky s(0.5f);
  s.w.Frame(kFrame);
  RunFor(s.w, 2.5f);
  EXPECT_EQ(s.w.log().Count("Player not found. Retrying..."), 3u);
  Entity* car = s.w.CreateEntity("Car");
  car->SetTag("Player");
  RunFor(s.w, 1);
  EXPECT_EQ(s.cycle->Player.get(), car);
  EXPECT_TRUE(s.w.log().Contains("Refind"));
  EXPECT_TRUE(s.w.log().Contains("WetWheels assigned successfully."));

  Sky none(0.5f);
  none.w.Frame(kFrame);
  RunFor(none.w, 12);
  EXPECT_EQ(none.w.log().Count("Player not found. Retrying..."), 10u);
  EXPECT_TRUE(none.w.log().Contains("Failed to assign WetWheels after timeout."));
}

TEST(WeatherPresets, AReplacedCarIsFoundFiveSecondsLaterAndSpraysInRain) {
  Rainy s;
  s.cycle->RainyDay();
  RunFor(s.w, 43);
  ASSERT_TRUE(s.spray->isActive);
  // The spawner replaced the car: the old one goes, a fresh one (dry spray) comes.
  s.w.Destroy(s.car);
  Entity* fresh = s.w.CreateEntity("Car");
  fresh->SetTag("Player");
  fresh->AddComponent<VehicleController>();
  auto* freshSpray = fresh->AddComponent<WetWheels>();
  s.w.FindIncludingInactive("Spawner")->GetComponent<CarSpawner>()->Player = fresh;
  s.cycle->ReFindWheelSplash();
  RunFor(s.w, 4.9f);
  EXPECT_FALSE(freshSpray->isActive);
  RunFor(s.w, 0.2f);
  EXPECT_TRUE(freshSpray->isActive);
  EXPECT_EQ(s.cycle->Player.get(), fresh);
}

TEST(WetWheels, SpraysOnlyWhenActiveOnTheGroundAndFastEnough) {
  World w;
  Entity* car = w.CreateEntity("Car");
  car->SetActive(false);
  auto* vc = car->AddComponent<VehicleController>();
  auto* wheel = w.CreateEntity("Spray", car)->AddComponent<ParticleSystem>();
  auto* ww = car->AddComponent<WetWheels>();
  ww->WheelSplash = {wheel};
  car->SetActive(true);
  EXPECT_EQ(ww->player.get(), vc) << "found at creation";
  vc->onGround = true;
  vc->speed = 50;
  w.Frame(kFrame);
  EXPECT_FALSE(wheel->isPlaying) << "a dry road: off, even for an emitter that plays when it wakes";
  ww->ActivateSplashEffect();
  struct Case {
    float speed;
    bool ground;
    bool spray;
  };
  for (Case c : {Case{29, true, false}, Case{30, true, true}, Case{80, false, false}, Case{31, true, true}}) {
    vc->speed = c.speed;
    vc->onGround = c.ground;
    w.Frame(kFrame);
    EXPECT_EQ(wheel->isPlaying, c.spray) << c.speed << (c.ground ? " on the ground" : " in the air");
  }
  ww->DeactivateSplashEffect();
  EXPECT_FALSE(wheel->isPlaying);
  w.Frame(kFrame);
  EXPECT_FALSE(wheel->isPlaying);
}

// ---- wet roads drive wet ------------------------------------------------------------------

// A 1200 kg car on flat ground, rear-wheel drive.
VehicleController* PhysicsCar(World& w) {
  Entity* ground = w.CreateEntity("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
  Entity* car = w.CreateEntity("Car");
  car->transform().SetPosition({0, 0.05f, 0});
  car->SetTag("Player");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  vc->registerAsPlayerVehicle = false;
  for (Vec3 at : {Vec3(-0.8f, 0.34f, 1.35f), Vec3(0.8f, 0.34f, 1.35f), Vec3(-0.8f, 0.34f, -1.35f),
                  Vec3(0.8f, 0.34f, -1.35f)}) {
    Entity* wh = w.CreateEntity("Wheel", car);
    wh->transform().SetLocalPosition(at);
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = at.z > 0;
    wheel.steer = wheel.front;
    wheel.power = !wheel.front;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

TEST(WetRoadGrip, TheGripFallsTo70PercentAsTheRoadTurnsWetAndComesBackAsItDries) {
  Sky s(0.5f);
  s.cycle->isCyclePaused = true;
  auto* vc = s.w.CreateEntity("Car")->AddComponent<VehicleController>();
  auto* grip = vc->entity().AddComponent<WetRoadGrip>();
  s.w.Frame(kFrame);
  EXPECT_EQ(grip->weather.get(), s.cycle);
  s.cycle->RainyDay();
  // The curve: (seconds after the rain began, grip factor).
  const std::pair<float, float> rainCurve[] = {{39.9f, 1}, {41, 0.85f}, {42.1f, 0.7f}, {50, 0.7f}};
  float done = 0;
  for (auto [at, factor] : rainCurve) {
    RunFor(s.w, at - done);
    done = at;
    EXPECT_NEAR(vc->gripFactor(), factor, 0.01f) << at << " s into the rain";
    EXPECT_FLOAT_EQ(grip->currentGrip, vc->gripFactor());
  }
  s.cycle->NormalDay();
  const std::pair<float, float> dryCurve[] = {{4.9f, 0.7f}, {6, 0.85f}, {7.1f, 1}};
  done = 0;
  for (auto [at, factor] : dryCurve) {
    RunFor(s.w, at - done);
    done = at;
    EXPECT_NEAR(vc->gripFactor(), factor, 0.01f) << at << " s after the rain";
  }
}

TEST(WetRoadGrip, TheOptionSwitchesItOffAndIsStored) {
  Sky s(0.5f);
  Prefs(s.w).SetInt("WetGrip", 0);
  auto* vc = s.w.CreateEntity("Car")->AddComponent<VehicleController>();
  auto* grip = vc->entity().AddComponent<WetRoadGrip>();
  s.cycle->isCyclePaused = true;
  s.w.Frame(kFrame);
  s.cycle->RainyDay();
  RunFor(s.w, 43);
  EXPECT_FALSE(grip->optionOn);
  EXPECT_EQ(vc->gripFactor(), 1);
  grip->EnableWetGrip();
  EXPECT_NEAR(vc->gripFactor(), 0.7f, 1e-5f);
  EXPECT_EQ(Prefs(s.w).GetInt("WetGrip", 0), 1);
  grip->DisableWetGrip();
  EXPECT_EQ(vc->gripFactor(), 1);
  EXPECT_EQ(Prefs(s.w).GetInt("WetGrip", 1), 0);
}

// The same car in the same hard turn at 60 km/h, dry, damp and wet: the tyres slide, so
// the sideways acceleration the car reaches is what its grip allows.
float TurnGrip(float gripFactor) {
  World w;
  VehicleController* vc = PhysicsCar(w);
  w.Frame(0.02f);
  vc->SetGripFactor(gripFactor);
  auto* rb = vc->GetComponent<Rigidbody>();
  for (int i = 0; i < 600 && vc->speed < 60; ++i) {
    vc->OverrideInput(1, 0, 0, 0, 1);
    w.Frame(0.02f);
  }
  Vec3 before = rb->GetVelocity();
  float sum = 0;
  for (int i = 0; i < 60; ++i) {
    vc->OverrideInput(0.2f, 0, 0.3f, 0, 1);
    w.Frame(0.02f);
    const Vec3 v = rb->GetVelocity();
    const Vec3 a = (v - before) / 0.02f;
    before = v;
    if (i < 20) continue;  // settled into the slide
    const Vec3 flat(v.x, 0, v.z);
    sum += std::abs(glm::dot(a, glm::normalize(glm::cross(kUp, flat)))) / 40;
  }
  return sum;  // m/s^2
}

TEST(WetRoadGrip, AWetRoadHoldsTheCarLessInATurnInProportionToItsGrip) {
  const float dry = TurnGrip(1);
  EXPECT_GT(dry, 8.0f) << "a dry road holds the car at about 1.4 g";
  for (float factor : {0.85f, 0.7f}) {
    const float wet = TurnGrip(factor);
    RecordProperty("lateral_" + std::to_string(factor), std::to_string(wet));
    EXPECT_NEAR(wet / dry, factor, 0.08f)
        << "dry " << dry << " m/s2, grip " << factor << ": " << wet << " m/s2";
  }
}

}  // namespace
}  // namespace kc::test
