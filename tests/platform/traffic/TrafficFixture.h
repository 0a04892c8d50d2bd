// Small driving worlds for the traffic tests: a flat ground built in code, cars like the
// templates' (a body, a box, four wheels on the vehicle controller), lanes along a
// straight line or round a circle, and a probe that counts the collisions a body takes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/WaypointPath.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {

constexpr float kStep = 0.02f;

inline void Drive(World& w, float seconds) {
  int n = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < n; ++i) w.Frame(kStep);
}

inline Entity* FlatGround(World& w, float size = 600) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {size, 1, size};
  return g;
}

// A car as the templates make one: origin on the ground, the box above the wheels.
inline VehicleController* Car(World& w, const std::string& name, Vec3 at, float yawDegrees = 0,
                              const std::string& tag = "Untagged") {
  Entity* car = w.CreateEntity(name);
  car->SetTag(tag);
  car->transform().SetPositionAndRotation(at, AngleAxis(yawDegrees, kUp));
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  vc->registerAsPlayerVehicle = false;
  const Vec3 spots[] = {
      {-0.8f, 0.34f, 1.35f}, {0.8f, 0.34f, 1.35f}, {-0.8f, 0.34f, -1.35f}, {0.8f, 0.34f, -1.35f}};
  for (int k = 0; k < 4; ++k) {
    Entity* wh = w.CreateEntity("Wheel" + std::to_string(k), car);
    wh->transform().SetLocalPosition(spots[k]);
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = wheel.steer = k < 2;
    wheel.power = wheel.handbrake = k >= 2;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

inline TrafficCarDriver* TrafficCar(World& w, const std::string& name, WaypointPath* lane, Vec3 at,
                                    float yawDegrees = 0) {
  VehicleController* vc = Car(w, name, at, yawDegrees);
  auto* d = vc->entity().AddComponent<TrafficCarDriver>();
  d->SetPath(lane);
  return d;
}

// Waypoints as the path's children.
inline WaypointPath* Lane(World& w, const std::string& name, const std::vector<Vec3>& points, bool closed,
                          float laneOffset = 0) {
  Entity* e = w.CreateEntity(name);
  for (size_t i = 0; i < points.size(); ++i) {
    Entity* p = w.CreateEntity("P" + std::to_string(i), e);
    p->transform().SetPosition(points[i]);
  }
  auto* lane = e->AddComponent<WaypointPath>();
  lane->closed = closed;
  lane->laneOffset = laneOffset;
  return lane;
}

inline std::vector<Vec3> Straight(float length, float spacing = 20) {
  std::vector<Vec3> out;
  for (float z = 0; z <= length + 1e-3f; z += spacing) out.push_back({0, 0, z});
  return out;
}

// Clockwise seen from above (driving it turns right), starting at (r, 0, 0) heading -Z.
inline std::vector<Vec3> Circle(float radius, int corners) {
  std::vector<Vec3> out;
  for (int i = 0; i < corners; ++i) {
    float a = 2 * 3.14159265f * i / corners;
    out.push_back({radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return out;
}

// Counts the collisions its entity's body takes, by the other collider's entity.
class HitCounter : public Component {
 public:
  std::vector<std::string> hits;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c.collider->entity().name()); }
};

}  // namespace kc::test
