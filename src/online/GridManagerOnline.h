// The online zone grid: the zone grid of the single-player scenes (it is one, so the big
// map and whatever else asks a GridManager for the car find the local one) following the
// local player's car: the first object tagged "Player" whose network view (on it or the
// nearest one above it) this peer owns. It records where it found the car, for a respawn
// there, and is the online relay for the HUD's buttons to the local car's components.
#pragma once

#include "driving/GridManager.h"

namespace kc {

class GridManagerOnline : public GridManager {
 public:
  Vec3 lastPosition{0, 0, 0};  // where the local car was found

  static void Describe(Schema<GridManagerOnline>& s);
  void Start() override;

  // Puts the local car back where it was found, stopped, heading unchanged.
  void RespawnPlayer();

  // ---- relays to the local car ----
  void CarLightsOn();
  void CarLightsOff();
  void CarLightsOnOnline();
  void CarLightsOffOnline();
  void SmerovkyAnim1();
  void SmerovkyAnim2();
  void SmerovkyAnim3();
  void SmerovkyAmimOff();
  void SmerovkyAnim1Online();
  void SmerovkyAnim2Online();
  void SmerovkyAnim3Online();
  void SmerovkyAmimOffOnline();
  void playHorn();
  void StopHorn();
  void playHornOnline();
  void StopHornOnline();
  void SmartPhoneMenuActive();
  void WipersOn();
  void WipersOnOnline();
  // The spray asked for last holds also for a car found later.
  void SplashEffectActiveOnline() { SetSplash(true); }
  void SplashEffectDeactiveOnline() { SetSplash(false); }

  // Zone checks done so far (passes over every zone).
  int passes() const { return passes_; }

 private:
  Routine LocalPlayerSearch();
  Routine ZoneCheck();
  void SetSplash(bool on);
  template <class T>
  T* OnPlayer() const;
  int passes_ = 0;
  bool splashWanted_ = false;  // the spray asked for last, for the next car found
};

}  // namespace kc
