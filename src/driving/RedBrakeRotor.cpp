/*
 * Drives the brake discs' glow, the brake lights and the air-brake spoiler from the vehicle's
 * brake input and speed. Start looks up the vehicle controller, and LateUpdate does all the work
 * each frame, or nothing if no controller was found. The glow builds up in intensity, and
 * wasBraking remembers a raised spoiler between frames; the lights are worked out afresh each
 * time.
 */
#include "driving/RedBrakeRotor.h"

#include <algorithm>
#include <cmath>

#include "garage/ActiveSpoiler.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

namespace {
constexpr float kGlowBrake = 0.5f;       // brake input above which the discs warm
constexpr float kLightsBrake = 0.1f;     // brake input that shows the brake lights
constexpr float kHardBrakeSpeed = 100;   // the vehicle's speed for the blink and spoiler
constexpr float kSpoilerDownSpeed = 10;  // below it the spoiler goes down
constexpr double kBlinkPeriod = 0.5;     // seconds of fixed-step time
// The dark part comes first, so the lights are off for 0.2 and on for 0.3 of each 0.5 seconds.
constexpr double kBlinkDark = 0.2;       // seconds of each period with the lights off
}  // namespace

void RedBrakeRotor::Describe(Schema<RedBrakeRotor>& s) {
  s.Field("material", &RedBrakeRotor::material);
  s.Field("brakingWarmConstant", &RedBrakeRotor::brakingWarmConstant);
  s.Field("coolingConstant", &RedBrakeRotor::coolingConstant);
  s.Field("warmTreshold", &RedBrakeRotor::warmTreshold);
  s.Field("intensityMin", &RedBrakeRotor::intensityMin);
  s.Field("intensityMax", &RedBrakeRotor::intensityMax);
  s.Field("intensity", &RedBrakeRotor::intensity);
  s.Field("EmergencyBlink", &RedBrakeRotor::EmergencyBlink);
  s.Field("ActiveSpoiler", &RedBrakeRotor::ActiveSpoiler);
  s.Field("wasBraking", &RedBrakeRotor::wasBraking);
  s.Field("BrakingLights", &RedBrakeRotor::BrakingLights);
  s.Field("Spoilers", &RedBrakeRotor::Spoilers);
  s.Field("player", &RedBrakeRotor::player);
}
KC_COMPONENT(RedBrakeRotor);

void RedBrakeRotor::Start() {
  VehicleController* vc = entity().GetComponentInParent<VehicleController>();
  if (!vc) vc = entity().Root().GetComponentInChildren<VehicleController>(true);
  player = vc;
}

// H: glow, lights, blink, spoiler.
void RedBrakeRotor::LateUpdate() {
  const VehicleController* vc = player.get();
  if (!vc) return;
  const float brake = vc->brakeInput;
  const float speed = vc->speed;
  // With the default constants, speed 200 adds 0.045 * 200 / 1000 = 0.009 per frame, and the cap
  // of 1 is reached from 0 in about 112 frames. Standing still with the brake held adds nothing
  // but does not cool either, because cooling is in the other branch.
  if (brake > kGlowBrake && vc->direction >= 1)
    intensity =
        std::min(intensity + (brakingWarmConstant - coolingConstant) * speed / warmTreshold, intensityMax);
  else
    intensity = std::max(intensity - coolingConstant, intensityMin);
  if (material) material->SetFloat("_Blend", intensity);

  bool lights = brake >= kLightsBrake;
  const bool hard = brake > 0 && speed > kHardBrakeSpeed;
  // Replaces the plain light state during a hard stop, even for a brake input under 0.1. At fixed
  // time 12.1 the remainder is 0.1 and the lights are dark; at 12.3 it is 0.3 and they are lit.
  if (EmergencyBlink && hard) lights = std::fmod(time().fixedTime, kBlinkPeriod) >= kBlinkDark;
  ShowLights(lights);

  if (ActiveSpoiler) {
    // Raised above speed 100, the spoiler stays up while the brake is held: slowing from 120 to 60
    // matches neither branch. It comes down when the brake is released or the speed falls below
    // 10. Clearing wasBraking keeps the release from lowering it again every frame.
    if (hard) {
      RaiseSpoilers(true);
      wasBraking = true;
    } else if (speed < kSpoilerDownSpeed || (brake <= 0 && wasBraking)) {
      RaiseSpoilers(false);
      wasBraking = false;
    }
  }
}

void RedBrakeRotor::ShowLights(bool on) {
  for (const EntityRef& r : BrakingLights)
    if (Entity* e = r.get()) e->SetActive(on);
}

void RedBrakeRotor::RaiseSpoilers(bool up) {
  // The kc:: prefix picks the component class, since the bool member ActiveSpoiler hides that name
  // here.
  for (const EntityRef& r : Spoilers)
    if (Entity* e = r.get())
      if (auto* s = e->GetComponent<kc::ActiveSpoiler>()) up ? s->Active() : s->Deactive();
}

}  // namespace kc
