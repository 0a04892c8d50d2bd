// What the free-roam window tests share: the real window, the map loaded as a player
// reaches it (car 0 at start point 0, settled on its wheels), and where a world point
// lands on a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/Entity.h"
#include "platform/render/Camera.h"
#include "support/WindowWorld.h"

namespace kc::test {

class FreeRoamDrive : public ::testing::Test, public WindowWorld {
 protected:
  explicit FreeRoamDrive(const std::string& shots) : WindowWorld(shots) {}

  // Opens the map with car 0 at start point 0 and lets it settle: the car on its wheels,
  // the HUD holding its canvas, the zones switched.
  bool Drive(int w, int h, World::Options options = WithSeed()) {
    if (!Arrive(w, h, 0, std::move(options))) return false;
    Ok("framelen 0.02");
    Ok("wait 1.6");
    return FindCar();
  }

  // The window open and the map loaded with car 0 at start point `spawn`, not settled.
  bool Arrive(int w, int h, int spawn, World::Options options = WithSeed()) {
    width_ = w;
    height_ = h;
    if (!OpenWindow(w, h, std::move(options))) return false;
    Ok("pref set int CarSelected 0");
    Ok("pref set int SpawnSelected " + std::to_string(spawn));
    Ok("load FreeRoam");
    return true;
  }
  bool FindCar() {
    car_ = world().FindWithTag("Player");
    EXPECT_NE(car_, nullptr);
    return car_ != nullptr;
  }

  // Where a world point is on the last screenshot through a camera, y from the top.
  Vec2 OnScreen(const Camera& cam, Vec3 p) const {
    Vec3 s = cam.WorldToScreenPoint(p);
    return {s.x, static_cast<float>(height_) - 1 - s.y};
  }

  int width_ = 0, height_ = 0;
  Entity* car_ = nullptr;
};

}  // namespace kc::test
