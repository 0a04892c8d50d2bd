/*
 * Controls the wheel spray on two levels: isActive says whether there is spray at all, and while
 * it is true LateUpdate decides each frame from ground contact and speed. The SplashEffect object
 * follows SetSplashState and is not touched by LateUpdate.
 */
#include "environment/WetWheels.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

namespace {
// LateUpdate comes here every frame, so Play and Stop are called only when the state has to
// change.
void Run(ParticleSystem& p, bool on) {
  if (on && !p.isPlaying) p.Play();
  if (!on && p.isPlaying) p.Stop();
}
}  // namespace

void WetWheels::Describe(Schema<WetWheels>& s) {
  s.Field("SplashEffect", &WetWheels::SplashEffect);
  s.Field("WheelSplash", &WetWheels::WheelSplash);
  s.Field("speedThreshold", &WetWheels::speedThreshold).Unit("speed reading");
  s.Field("player", &WetWheels::player);
  s.Field("isActive", &WetWheels::isActive);
  s.Op("ActivateSplashEffect", &WetWheels::ActivateSplashEffect);
  s.Op("DeactivateSplashEffect", &WetWheels::DeactivateSplashEffect);
  s.Op("SetSplashState", &WetWheels::SetSplashState);
}
KC_COMPONENT(WetWheels);

void WetWheels::OnCreate() {
  player = GetComponent<VehicleController>();
  SetSplashState(false);
}

// Emitters below the car wake after it (and may play on waking): a dry car's spray is
// switched off once more at its first frame.
void WetWheels::Start() {
  if (!isActive) SetSplashState(false);
}

// Leaves isActive alone, so on an active car the next LateUpdate may overrule the wheel emitters
// set here.
void WetWheels::SetSplashState(bool state) {
  if (Entity* e = SplashEffect.get()) e->SetActive(state);
  for (const Ref<ParticleSystem>& r : WheelSplash)
    if (ParticleSystem* p = r.get()) Run(*p, state);
}

void WetWheels::LateUpdate() {
  VehicleController* car = player.get();
  // An inactive car is not corrected here, which is why DeactivateSplashEffect must stop the
  // emitters itself.
  if (!isActive || !car) return;
  const bool spraying = car->onGround && car->speed >= speedThreshold;
  for (const Ref<ParticleSystem>& r : WheelSplash)
    if (ParticleSystem* p = r.get()) Run(*p, spraying);
}

void WetWheels::ActivateSplashEffect() {
  isActive = true;
  // Starts the emitters even on a standing car; the next LateUpdate stops them if it is below the
  // threshold or off the ground.
  SetSplashState(true);
}

void WetWheels::DeactivateSplashEffect() {
  isActive = false;
  SetSplashState(false);
}

void WetWheels::SetSplashActive(bool active) {
  if (active)
    ActivateSplashEffect();
  else
    DeactivateSplashEffect();
}

}  // namespace kc
