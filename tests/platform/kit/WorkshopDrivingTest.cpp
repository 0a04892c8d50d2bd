// The workshop's work on the road: the same car, stock and upgraded (or lowered), made
// from the same template on the same flat road, driven the same way.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/Workshop.h"
#include "platform/kit/WorkshopCarLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {
namespace {

void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(0.02f);
}

// The flat road and a 1200 kg rear-driven car with the workshop's loader for car 5, as
// the driving templates carry it. The loader fits what is stored when the car is made.
VehicleController* MakeCar(World& w) {
  Entity* g = w.CreateEntity("Road");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  Entity* car = w.CreateEntity("Car");
  car->SetActive(false);  // made whole, then switched on, as a template is
  car->transform().SetPosition({0, 0.05f, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  vc->engineTorque = 260;
  vc->maxSpeed = 200;
  for (auto [x, z] : {std::pair{-0.8f, 1.35f}, {0.8f, 1.35f}, {-0.8f, -1.35f}, {0.8f, -1.35f}}) {
    Entity* wh = w.CreateEntity("Wheel", car);
    wh->transform().SetLocalPosition({x, 0.33f, z});
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = wheel.steer = z > 0;
    wheel.power = wheel.handbrake = z < 0;
    wheel.radius = 0.33f;
    vc->wheels.push_back(wheel);
  }
  auto* loader = car->AddComponent<WorkshopCarLoader>();
  loader->CarNumber = 5;
  car->SetActive(true);
  return vc;
}

// Seconds from standing to 100 km/h at full throttle (or 99 when it never gets there).
float ZeroToHundred(World& w, VehicleController* vc) {
  Steps(w, 60);  // settle
  for (int i = 0; i < 30 * 50; ++i) {
    vc->OverrideInput(1, 0, 0, 0, 2);
    w.Frame(0.02f);
    if (vc->speed >= 100) return (i + 1) * 0.02f;
  }
  return 99;
}

}  // namespace

TEST(WorkshopOnTheRoad, AnUpgradedCarIsQuickerTo100) {
  World stock;
  const float t0 = ZeroToHundred(stock, MakeCar(stock));

  World tuned;
  PreferenceStore& p = Prefs(tuned);
  p.SetInt("kit.perf.5.engine", 4);
  p.SetInt("kit.perf.5.turbo", 3);
  p.SetInt("kit.perf.5.gearbox", 3);
  p.SetInt("kit.perf.5.weight", 3);
  p.SetInt("kit.perf.5.tyres", 3);
  VehicleController* vc = MakeCar(tuned);
  EXPECT_NEAR(vc->engineTorque, 260 * 1.32f * 1.3f, 0.5f);
  EXPECT_NEAR(vc->entity().GetComponent<Rigidbody>()->mass, 1200 * 0.85f, 0.5f);
  const float t1 = ZeroToHundred(tuned, vc);
  EXPECT_LT(t0, 99);
  EXPECT_LT(t1, t0 * 0.85f) << "stock " << t0 << " s, upgraded " << t1 << " s";
  std::printf("0-100 km/h: stock %.2f s, upgraded %.2f s (%.2f)\n", t0, t1, t1 / t0);
}

TEST(WorkshopOnTheRoad, BetterBrakesStopShorter) {
  auto stopping = [](int level) {
    World w;
    Prefs(w).SetInt("kit.perf.5.brakes", level);
    VehicleController* vc = MakeCar(w);
    ZeroToHundred(w, vc);
    const float from = vc->entity().transform().position().z;
    for (int i = 0; i < 20 * 50 && vc->speed > 1; ++i) {
      vc->OverrideInput(0, 1, 0, 0, 2);
      w.Frame(0.02f);
    }
    return vc->entity().transform().position().z - from;
  };
  const float stock = stopping(0), best = stopping(3);
  EXPECT_LT(best, stock * 0.95f) << "stock " << stock << " m, upgraded " << best << " m";
}

TEST(WorkshopOnTheRoad, ALoweredCarSitsLowerWithWiderLeaningWheels) {
  World stock;
  VehicleController* a = MakeCar(stock);
  Steps(stock, 100);
  World low;
  Prefs(low).SetFloat("kit.align.5.rideheight", -0.05f);
  Prefs(low).SetFloat("kit.align.5.camber", -4);
  Prefs(low).SetFloat("kit.align.5.track", 0.03f);
  VehicleController* b = MakeCar(low);
  Steps(low, 100);
  const float ya = a->entity().transform().position().y, yb = b->entity().transform().position().y;
  EXPECT_NEAR(ya - yb, 0.05f, 0.01f) << "stock " << ya << ", lowered " << yb;
  // The right rear wheel sits 3 cm further out and leans its top in.
  const Transform& wa = a->wheels[3].wheel->transform();
  const Transform& wb = b->wheels[3].wheel->transform();
  EXPECT_NEAR(wb.position().x - wa.position().x, 0.03f, 0.005f);
  EXPECT_LT(wb.up().x, -0.05f);
  EXPECT_NEAR(wa.up().x, 0, 1e-3f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(b->WheelOnGround(i));
}

TEST(WorkshopOnTheRoad, BiggerWheelsLiftTheCarByTheirExtraRadius) {
  World stock;
  VehicleController* a = MakeCar(stock);
  Steps(stock, 100);
  World big;
  Prefs(big).SetFloat("kit.align.5.wheelsize", 1.1f);
  VehicleController* b = MakeCar(big);
  Steps(big, 100);
  EXPECT_NEAR(b->wheels[0].radius, 0.363f, 1e-4f);
  EXPECT_NEAR(b->entity().transform().position().y - a->entity().transform().position().y, 0.033f, 0.01f);
}

}  // namespace kc::test
