// A rain shower that follows the main camera and switches itself on and off at random:
// every `FadeTime` seconds of game time it rains or not with equal chance; rain emits
// from 150 to 299 drops a second and plays the rain sound in a loop.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AudioSource;
class Camera;
class ParticleSystem;

class WeatherShower : public Component {
 public:
  Ref<Camera> cam;       // the main camera, looked up every frame
  Vec3 offset{0, 0, 0};  // from the camera, world space
  Ref<ParticleSystem> particles;
  Ref<AudioSource> source;  // the rain sound
  float FadeTime = 3;       // seconds between two rain decisions
  bool IsRaining = false;

  static void Describe(Schema<WeatherShower>& s);
  void Start() override;
  void Update() override;

 private:
  Routine Decide();
};

}  // namespace kc
