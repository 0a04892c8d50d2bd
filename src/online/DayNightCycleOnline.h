// The online scene's day-night cycle: the day-night cycle of the driving scenes (its
// clock, look, weather presets and wet effects) with two differences. Every request for
// the wheels' spray goes to the online zone grid on `PlayerSpawner`, which passes it to
// the local player's car (every car of a room is tagged "Player"); and a peer that joins
// a room has its clock set once by the peers already there (the weather forecast's
// "RPC_SetTimeOfDay"), after which it runs on locally.
#pragma once

#include "environment/DayNightCycle.h"

namespace kc {

class DayNightCycleOnline : public DayNightCycle {
 public:
  static void Describe(Schema<DayNightCycleOnline>& s);

  // Puts the sun where the clock says, at once (the rest follows in the next frame).
  void ApplyTimeOfDayVisuals();

 protected:
  void SplashOnPlayer(bool on) override;
};

}  // namespace kc
