// The player's car in a single-player driving scene: created at scene start from the car
// template of the stored car index ("CarSelected") at the stored spawn point
// ("SpawnSelected"), replaced by a fresh copy on a fix (in place, at a service point) or
// a repair (at a fix point), and the one way by which the scene's buttons reach the car
// that exists now (the relays below).
//
// A stored index that the scene's lists do not cover (a shorter catalogue, a map with
// fewer spawn points, a damaged save) never leaves the player without a car: the spawner
// logs it and takes car 0 / spawn point 0.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "props/PlayerCarSource.h"

namespace kc {

class CarSpawner : public Component, public PlayerCarSource {
 public:
  // The car the spawner holds now (null before the first spawn and between a fix and the new car).
  Entity* CurrentCar() const override { return Player.get(); }
  int ObjToSpawn = 0;                                // car index of the last car created
  int SpawnIndex = 0;                                // spawn point used at scene start
  int FixIndex = 0;                                  // fix point of the last repair
  EntityRef WeatherManager;                          // carries the day-night controller
  std::vector<EntityRef> SpawnPoints;                // position and rotation only
  std::vector<std::shared_ptr<Prefab>> ObjSelected;  // car template of each car index
  std::vector<EntityRef> UIParts;                    // the HUD's damage indicator images
  std::vector<EntityRef> ServiceTriggers;            // every service-point volume
  std::vector<EntityRef> FixPoints;                  // position and rotation only
  EntityRef Player;                                  // the current car (set at run time)
  EntityRef ServiceButton;
  EntityRef HoldToHideScript;  // carries the HUD fader
  Vec3 LasPos{0, 0, 0};        // last car pose seen inside a service volume
  Quat LasRot{1, 0, 0, 0};
  bool Fixed = false;  // a fix was done and the car has not left a service volume since

  static void Describe(Schema<CarSpawner>& s);
  void Start() override;

  // ---- service points and repairs ----
  void ServiceButtonQuestion();
  void DisableServiceButtonQuestion();
  void FixCar();
  void CarSpawnerDelay();
  void CarSpawer();
  void Repair();
  void Repair1() { ExecuteRepair(1); }
  void Repair2() { ExecuteRepair(2); }
  void Repair3() { ExecuteRepair(3); }
  void Repair4() { ExecuteRepair(4); }
  void Repair5() { ExecuteRepair(5); }
  void Repair6() { ExecuteRepair(6); }
  void ExecuteRepair(int index);
  void TriggerTimer();
  void TriggerReactive();
  void TurnoffTrigger();
  static void SetActiveOnObjects(const std::vector<EntityRef>& objects, bool active);
  void ResetDamageGUI();

  // ---- relays to the current car ----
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
  void SplashEffectActive() { SetSplash(true); }
  void SplashEffectDeactive() { SetSplash(false); }

 private:
  // The car index to create for the stored one, and the spawn point for the stored one:
  // the stored value when the scene covers it, else 0 (logged).
  int UsableCar(int stored);
  Entity* UsableSpawnPoint(int stored, int& used);
  // A new car of template `car` at that pose; the new Player.
  void Create(int car, const Vec3& position, const Quat& rotation);
  void TellCarReplaced();
  void RestartHudFader();
  void SetSplash(bool on);
  template <class T>
  T* OnPlayer() const;
};

}  // namespace kc
