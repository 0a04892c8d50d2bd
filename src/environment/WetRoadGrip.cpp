/*
 * Apply does all the work, called from Start, from each physics step and from both option methods.
 * It computes the factor afresh from the fields and the cycle's wetness, so nothing builds up from
 * step to step.
 */
#include "environment/WetRoadGrip.h"

#include <algorithm>
#include <cmath>

#include "environment/DayNightCycle.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

void WetRoadGrip::Describe(Schema<WetRoadGrip>& s) {
  s.Field("wetGrip", &WetRoadGrip::wetGrip);
  s.Field("player", &WetRoadGrip::player);
  s.Field("weather", &WetRoadGrip::weather);
  s.Field("optionOn", &WetRoadGrip::optionOn);
  s.Field("currentGrip", &WetRoadGrip::currentGrip);
  s.Op("EnableWetGrip", &WetRoadGrip::EnableWetGrip);
  s.Op("DisableWetGrip", &WetRoadGrip::DisableWetGrip);
}
KC_COMPONENT(WetRoadGrip);

void WetRoadGrip::OnCreate() { player = GetComponent<VehicleController>(); }

void WetRoadGrip::Start() {
  optionOn = Prefs(world()).GetInt(kOptionKey, 1) != 0;
  // A cycle that is already assigned is kept; the scene is searched only when there is none.
  if (!weather) weather = world().FindObjectOfType<DayNightCycle>();
  Apply();
}

void WetRoadGrip::FixedUpdate() { Apply(); }

void WetRoadGrip::Apply() {
  const DayNightCycle* cycle = weather.get();
  // With the option off or no cycle the road counts as dry, which makes the factor 1.
  const float wet = optionOn && cycle ? std::clamp(cycle->roadWetness(), 0.0f, 1.0f) : 0.0f;
  const float floor = std::isfinite(wetGrip) ? std::clamp(wetGrip, 0.05f, 1.0f) : 1.0f;
  // With wetGrip 0.7 and a half-wet road this is 1 - 0.3 x 0.5 = 0.85. A wetGrip that is not
  // finite gives a floor of 1, so no grip is lost.
  currentGrip = 1 - (1 - floor) * wet;
  if (VehicleController* car = player.get()) car->SetGripFactor(currentGrip);
}

void WetRoadGrip::EnableWetGrip() {
  Prefs(world()).SetInt(kOptionKey, 1);
  optionOn = true;
  Apply();
}

void WetRoadGrip::DisableWetGrip() {
  Prefs(world()).SetInt(kOptionKey, 0);
  optionOn = false;
  Apply();
}

}  // namespace kc
