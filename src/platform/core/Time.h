// The clock of a World: scaled game time for gameplay, real time for things that must
// run while the game is paused (time scale 0).
#pragma once

#include <cstdint>

namespace kc {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float timeScale = 1;          // 0 pauses game time, physics and scaled waits
  float fixedDeltaTime = 0.02f; // seconds of game time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a long frame advances game time by at most this
  double time = 0;              // game seconds since the World started (scaled)
  double fixedTime = 0;         // game time of the last fixed step
  double realTime = 0;          // real seconds since the World started (unscaled)
  int64_t frameCount = 0;
  bool inFixedStep = false;
  int maxFixedStepsPerFrame = 8;  // catch-up cap: beyond it the fixed clock falls behind
};

}  // namespace kc
