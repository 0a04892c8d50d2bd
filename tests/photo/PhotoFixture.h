// Small photo-mode scenes built in code, stepped by a manual clock of 0.02 s frames, with
// fingers and the mouse pressed through the input system as the window would.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc::test {

constexpr float kFrame = 0.02f;

class PhotoWorld : public ::testing::Test {
 protected:
  Input& input() { return w.System<Input>(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) w.Frame(kFrame);
  }
  // Fingers by id, applied together at the next frame (which this runs).
  void Touch(int id, TouchPhase phase, Vec2 p) { input().InjectTouch(id, phase, p); }
  void Down(int id, Vec2 p) { Touch(id, TouchPhase::Began, p); }
  void Move(int id, Vec2 p) { Touch(id, TouchPhase::Moved, p); }
  void Up(int id, Vec2 p) { Touch(id, TouchPhase::Ended, p); }

  World w;
};

}  // namespace kc::test
