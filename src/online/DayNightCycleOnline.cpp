/*
 * Adapts the day-night cycle to online play: spray requests go to the zone grid, and the sun can
 * be updated on demand.
 */
#include "online/DayNightCycleOnline.h"

#include "online/GridManagerOnline.h"

namespace kc {

void DayNightCycleOnline::Describe(Schema<DayNightCycleOnline>& s) {
  s.Inherit<DayNightCycle>();
  s.Op("ApplyTimeOfDayVisuals", &DayNightCycleOnline::ApplyTimeOfDayVisuals);
}
KC_COMPONENT(DayNightCycleOnline);

void DayNightCycleOnline::ApplyTimeOfDayVisuals() { UpdateSun(); }

void DayNightCycleOnline::SplashOnPlayer(bool on) {
  Entity* holder = PlayerSpawner.get();
  // With no spawner or no grid on it, the request is dropped.
  GridManagerOnline* grid = holder ? holder->GetComponent<GridManagerOnline>() : nullptr;
  if (!grid) return;
  if (on)
    grid->SplashEffectActiveOnline();
  else
    grid->SplashEffectDeactiveOnline();
}

}  // namespace kc
