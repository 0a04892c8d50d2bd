/*
 * Does two independent jobs: Update moves the object along with the camera, and the routine begun
 * in Start decides about rain again and again. Particles and sound follow the same decision, and
 * either may be absent.
 */
#include "environment/WeatherShower.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace kc {

namespace {
constexpr int kLeastDrops = 150;  // drops a second: a whole number from 150 to 299
constexpr int kMostDrops = 300;   // (exclusive)
}  // namespace

void WeatherShower::Describe(Schema<WeatherShower>& s) {
  s.Field("cam", &WeatherShower::cam);
  s.Field("offset", &WeatherShower::offset).Unit("metres");
  s.Field("particles", &WeatherShower::particles);
  s.Field("source", &WeatherShower::source);
  s.Field("FadeTime", &WeatherShower::FadeTime).Unit("seconds");
  s.Field("IsRaining", &WeatherShower::IsRaining);
}
KC_COMPONENT(WeatherShower);

void WeatherShower::Start() { StartRoutine(Decide()); }

void WeatherShower::Update() {
  cam = Camera::Main(world());
  // Without a main camera the shower stays at its last position.
  if (Camera* c = cam.get()) transform().SetPosition(c->transform().position() + offset);
}

Routine WeatherShower::Decide() {
  for (;;) {
    // The upper bound is exclusive, so the draw is 0 or 1.
    IsRaining = world().random().Range(0, 2) == 1;
    if (ParticleSystem* p = particles.get()) {
      // Loop and rate are set before Play. Rain that follows rain still draws a new rate and calls
      // Play again.
      p->loop = IsRaining;
      p->rateOverTime =
          IsRaining ? static_cast<float>(world().random().Range(kLeastDrops, kMostDrops)) : 0.0f;
      if (IsRaining)
        p->Play();
      else
        p->Stop();
    }
    if (AudioSource* s = source.get()) {
      s->loop = IsRaining;
      if (IsRaining)
        s->Play();
      else
        s->Stop();
    }
    // A wait of no length would decide again in the same frame, without end.
    co_await WaitSeconds(FadeTime > 0 ? FadeTime : 0.02f);
  }
}

}  // namespace kc
