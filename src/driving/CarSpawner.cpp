/*
 * Creates the player's car at scene start, replaces it with a fresh copy after a fix or repair,
 * and relays control calls to it. The preferences name the car, spawn point and fix point, and
 * stored car and spawn numbers are first matched to what the scene has. New cars come from Create,
 * which keeps Player as the current one. A fix destroys the car at once and creates the next one
 * after a delay at the saved pose, so ServiceButtonQuestion has to run before it; a repair swaps
 * the cars within one call.
 */
#include "driving/CarSpawner.h"

#include <string>

#include "driving/CarFinderComponents.h"
#include "driving/CarReplacedListener.h"
#include "driving/HoldToHide.h"
#include "driving/OnlinePropCalls.h"
#include "driving/WheelSpray.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "props/ButtonObjActivator.h"

namespace kc {

namespace {
constexpr const char* kCarKey = "CarSelected";
constexpr const char* kSpawnKey = "SpawnSelected";
constexpr const char* kFixKey = "FixSelected";
constexpr float kRespawnDelay = 0.1f;          // seconds between a fix and the new car
constexpr float kServiceTriggersBack = 20.0f;  // seconds the service volumes stay off

// An entry can be set and still be only a placeholder, so a null check alone is not enough.
bool Usable(const std::shared_ptr<Prefab>& p) { return p && !p->isPlaceholder(); }
}  // namespace

void CarSpawner::Describe(Schema<CarSpawner>& s) {
  s.Field("ObjToSpawn", &CarSpawner::ObjToSpawn);
  s.Field("SpawnIndex", &CarSpawner::SpawnIndex);
  s.Field("FixIndex", &CarSpawner::FixIndex);
  s.Field("WeatherManager", &CarSpawner::WeatherManager);
  s.Field("SpawnPoints", &CarSpawner::SpawnPoints);
  s.Field("ObjSelected", &CarSpawner::ObjSelected);
  s.Field("UIParts", &CarSpawner::UIParts);
  s.Field("ServiceTriggers", &CarSpawner::ServiceTriggers);
  s.Field("FixPoints", &CarSpawner::FixPoints);
  s.Field("Player", &CarSpawner::Player);
  s.Field("ServiceButton", &CarSpawner::ServiceButton);
  s.Field("HoldToHideScript", &CarSpawner::HoldToHideScript);
  s.Field("LasPos", &CarSpawner::LasPos);
  s.Field("LasRot", &CarSpawner::LasRot);
  s.Field("Fixed", &CarSpawner::Fixed);
  s.Op("ServiceButtonQuestion", &CarSpawner::ServiceButtonQuestion);
  s.Op("DisableServiceButtonQuestion", &CarSpawner::DisableServiceButtonQuestion);
  s.Op("FixCar", &CarSpawner::FixCar);
  s.Op("CarSpawnerDelay", &CarSpawner::CarSpawnerDelay);
  // CarSpawnerDelay passes this name to Invoke as a string, as TriggerTimer does with
  // "TriggerReactive", so a rename has to be made in both places.
  s.Op("CarSpawer", &CarSpawner::CarSpawer);
  s.Op("Repair", &CarSpawner::Repair);
  s.Op("Repair1", &CarSpawner::Repair1);
  s.Op("Repair2", &CarSpawner::Repair2);
  s.Op("Repair3", &CarSpawner::Repair3);
  s.Op("Repair4", &CarSpawner::Repair4);
  s.Op("Repair5", &CarSpawner::Repair5);
  s.Op("Repair6", &CarSpawner::Repair6);
  s.Op("ExecuteRepair", &CarSpawner::ExecuteRepair);
  s.Op("TriggerTimer", &CarSpawner::TriggerTimer);
  s.Op("TriggerReactive", &CarSpawner::TriggerReactive);
  s.Op("TurnoffTrigger", &CarSpawner::TurnoffTrigger);
  s.Op("ResetDamageGUI", &CarSpawner::ResetDamageGUI);
  s.Op("CarLightsOn", &CarSpawner::CarLightsOn);
  s.Op("CarLightsOff", &CarSpawner::CarLightsOff);
  s.Op("CarLightsOnOnline", &CarSpawner::CarLightsOnOnline);
  s.Op("CarLightsOffOnline", &CarSpawner::CarLightsOffOnline);
  s.Op("SmerovkyAnim1", &CarSpawner::SmerovkyAnim1);
  s.Op("SmerovkyAnim2", &CarSpawner::SmerovkyAnim2);
  s.Op("SmerovkyAnim3", &CarSpawner::SmerovkyAnim3);
  s.Op("SmerovkyAmimOff", &CarSpawner::SmerovkyAmimOff);
  s.Op("SmerovkyAnim1Online", &CarSpawner::SmerovkyAnim1Online);
  s.Op("SmerovkyAnim2Online", &CarSpawner::SmerovkyAnim2Online);
  s.Op("SmerovkyAnim3Online", &CarSpawner::SmerovkyAnim3Online);
  s.Op("SmerovkyAmimOffOnline", &CarSpawner::SmerovkyAmimOffOnline);
  s.Op("playHorn", &CarSpawner::playHorn);
  s.Op("StopHorn", &CarSpawner::StopHorn);
  s.Op("playHornOnline", &CarSpawner::playHornOnline);
  s.Op("StopHornOnline", &CarSpawner::StopHornOnline);
  s.Op("SmartPhoneMenuActive", &CarSpawner::SmartPhoneMenuActive);
  s.Op("WipersOn", &CarSpawner::WipersOn);
  s.Op("SplashEffectActive", &CarSpawner::SplashEffectActive);
  s.Op("SplashEffectDeactive", &CarSpawner::SplashEffectDeactive);
}
KC_COMPONENT(CarSpawner);

// ---- choosing what to create ----

int CarSpawner::UsableCar(int stored) {
  const int n = static_cast<int>(ObjSelected.size());
  // A usable stored choice is returned without any log line.
  if (stored >= 0 && stored < n && Usable(ObjSelected[static_cast<size_t>(stored)])) return stored;
  int pick = -1;
  // Takes the first usable entry: with a placeholder, an unset entry and a good template in that
  // order, a stored 7 ends up as car 2.
  for (int i = 0; i < n && pick < 0; ++i)
    if (Usable(ObjSelected[static_cast<size_t>(i)])) pick = i;
  if (pick < 0) {
    world().log().Error("CarSpawner on " + EntityPathOf(&entity()) + ": no usable car template (" +
                        std::to_string(n) + " in ObjSelected); no car is created");
    // Create takes -1 to mean that no car is to be made.
    return -1;
  }
  // The preference itself is not rewritten, so the same fallback and warning come back at the next
  // spawn until another car is stored.
  world().log().Warning("CarSpawner: the stored \"CarSelected\" " + std::to_string(stored) +
                        (stored >= 0 && stored < n
                             ? " has a missing car template"
                             : " is not one of the scene's " + std::to_string(n) + " cars") +
                        "; spawning car " + std::to_string(pick));
  return pick;
}

// Returns the entity to spawn at and reports its index through used. A null result means that no
// entry is set; used is then 0, although there is no such point, so callers must go by the
// pointer.
Entity* CarSpawner::UsableSpawnPoint(int stored, int& used) {
  const int n = static_cast<int>(SpawnPoints.size());
  if (stored >= 0 && stored < n)
    if (Entity* e = SpawnPoints[static_cast<size_t>(stored)].get()) {
      used = stored;
      return e;
    }
  for (int i = 0; i < n; ++i)
    if (Entity* e = SpawnPoints[static_cast<size_t>(i)].get()) {
      used = i;
      world().log().Warning("CarSpawner: the stored \"SpawnSelected\" " + std::to_string(stored) +
                            (stored >= 0 && stored < n
                                 ? " names a missing spawn point"
                                 : " is not one of the scene's " + std::to_string(n) + " spawn points") +
                            "; spawning at spawn point " + std::to_string(i));
      return e;
    }
  used = 0;
  world().log().Warning("CarSpawner on " + EntityPathOf(&entity()) +
                        ": the scene has no spawn points; spawning at the spawner");
  return nullptr;
}

// Expects an index that came from UsableCar: a negative one is handled below, but the upper bound
// and the template are not checked again.
void CarSpawner::Create(int car, const Vec3& position, const Quat& rotation) {
  if (Entity* old = Player.get()) world().Destroy(old);  // one car at a time
  // Cleared before the early return, so Player does not go on naming the old car when no new one
  // is made.
  Player = nullptr;
  if (car < 0) return;
  // Records the car really created, which differs from the stored number after a fallback.
  ObjToSpawn = car;
  Player = world().Instantiate(*ObjSelected[static_cast<size_t>(car)], position, rotation);
}

// ---- A: scene start ----

void CarSpawner::Start() {
  PreferenceStore& prefs = Prefs(world());
  const int car = UsableCar(prefs.GetInt(kCarKey, 0));
  // SpawnIndex is filled in by this call and so holds the point in use, not the stored number.
  Entity* at = UsableSpawnPoint(prefs.GetInt(kSpawnKey, 0), SpawnIndex);
  // With no spawn point at all, the spawner's own transform gives the pose.
  const Transform& t = at ? at->transform() : transform();
  Create(car, t.position(), t.rotation());
}

// ---- service points ----

void CarSpawner::ServiceButtonQuestion() {
  if (Entity* b = ServiceButton.get()) b->SetActive(true);
  // The pose is saved while the car still exists, because FixCar destroys it before CarSpawer
  // needs the place. Without a car the earlier pose is kept.
  if (Entity* car = Player.get()) {
    LasPos = car->transform().position();
    LasRot = car->transform().rotation();
  }
}

void CarSpawner::DisableServiceButtonQuestion() {
  if (Entity* b = ServiceButton.get()) b->SetActive(false);
  // This rearms FixCar, which does nothing while Fixed is set.
  Fixed = false;
}

// B: fix in place.
void CarSpawner::FixCar() {
  // Stops a repeated press from destroying the car and queueing another spawn.
  if (Fixed) return;
  if (Entity* car = Player.get()) world().Destroy(car);
  ResetDamageGUI();
  // The new car appears where the old one stood, which may be inside a service volume, so the
  // volumes go off before it comes and TriggerTimer brings them back later.
  SetActiveOnObjects(ServiceTriggers, false);
  // This only queues the new car, so the steps below run before it exists; the listener is
  // therefore expected to wait before it looks for the wheels.
  CarSpawnerDelay();
  TellCarReplaced();
  TriggerTimer();
  Fixed = true;
}

void CarSpawner::CarSpawnerDelay() { Invoke("CarSpawer", kRespawnDelay); }

// C: the fixed car, where the old one last stood in the service area.
void CarSpawner::CarSpawer() {
  // The stored choice is read again instead of reusing ObjToSpawn, so a selection changed in the
  // meantime takes effect.
  Create(UsableCar(Prefs(world()).GetInt(kCarKey, 0)), LasPos, LasRot);
  // Done here and not in FixCar, so that the fader restarts once the new car has been created.
  RestartHudFader();
}

void CarSpawner::Repair() {
  const int stored = Prefs(world()).GetInt(kFixKey, 0);
  const int n = static_cast<int>(FixPoints.size());
  // Only a number outside the list falls back to point 0. A number inside it whose entry is unset
  // goes on to ExecuteRepair, which logs an error and keeps the car.
  if (stored < 0 || stored >= n) {
    world().log().Warning("CarSpawner: the stored \"FixSelected\" " + std::to_string(stored) +
                          " is not one of the " + std::to_string(n) +
                          " fix points; repairing at fix point 0");
    ExecuteRepair(0);
    return;
  }
  ExecuteRepair(stored);
}

// D: repair at a fix point; allowed whatever Fixed says.
void CarSpawner::ExecuteRepair(int index) {
  const int n = static_cast<int>(FixPoints.size());
  // An index out of range and an unset entry both give null, so one check below handles them.
  Entity* point = index >= 0 && index < n ? FixPoints[static_cast<size_t>(index)].get() : nullptr;
  if (!point) {
    // The scene lacks that fix point: rather than take the car away, keep it.
    world().log().Error("CarSpawner: there is no fix point " + std::to_string(index) + " (the scene has " +
                        std::to_string(n) + "); the car stays where it is");
    return;
  }
  // The old car goes only after the fix point is known to exist.
  if (Entity* car = Player.get()) world().Destroy(car);
  Player = nullptr;
  FixIndex = index;
  // The pose comes from the fix point, so LasPos and LasRot play no part in a repair.
  Create(UsableCar(Prefs(world()).GetInt(kCarKey, 0)), point->transform().position(),
         point->transform().rotation());
  ResetDamageGUI();
  SetActiveOnObjects(ServiceTriggers, false);
  RestartHudFader();
  TellCarReplaced();
  TriggerTimer();
  // From here FixCar is blocked until DisableServiceButtonQuestion clears the flag, while a
  // further repair remains possible.
  Fixed = true;
}

void CarSpawner::TriggerTimer() { Invoke("TriggerReactive", kServiceTriggersBack); }
void CarSpawner::TriggerReactive() { SetActiveOnObjects(ServiceTriggers, true); }
void CarSpawner::TurnoffTrigger() { SetActiveOnObjects(ServiceTriggers, false); }

// Unset entries are skipped, so a scene may leave slots empty.
void CarSpawner::SetActiveOnObjects(const std::vector<EntityRef>& objects, bool active) {
  for (const EntityRef& r : objects)
    if (Entity* e = r.get()) e->SetActive(active);
}

void CarSpawner::ResetDamageGUI() {
  // Alpha 0 hides the damage pictures while their objects stay active, so setting a visible colour
  // is enough to show them again.
  for (const EntityRef& r : UIParts)
    if (Entity* e = r.get())
      if (Image* img = e->GetComponent<Image>()) img->color = Color(1, 1, 1, 0);
}

// The lookup asks for the interface, so the spawner needs to know nothing else about the weather
// object.
void CarSpawner::TellCarReplaced() {
  if (Entity* w = WeatherManager.get())
    if (auto* listener = w->GetComponent<CarReplacedListener>()) listener->ReFindWheelSplash();
}

void CarSpawner::RestartHudFader() {
  if (Entity* h = HoldToHideScript.get())
    if (HoldToHide* fader = h->GetComponent<HoldToHide>()) fader->RestartHoldHide();
}

// ---- relays ----

template <class T>
T* CarSpawner::OnPlayer() const {
  // The search covers the car's children as well, and its result is not kept, because a fix or
  // repair can replace the car between two calls.
  Entity* car = Player.get();
  return car ? car->GetComponentInChildren<T>() : nullptr;
}

void CarSpawner::CarLightsOn() {
  if (auto* c = OnPlayer<ButtonObjActivator>()) c->ActiveOb();
}
void CarSpawner::CarLightsOff() {
  if (auto* c = OnPlayer<ButtonObjActivator>()) c->DeactiveOb();
}
// The online light calls look for a different component, so a car without OnlineLights ignores
// them while its local lights still work.
void CarSpawner::CarLightsOnOnline() {
  if (auto* c = OnPlayer<OnlineLights>()) c->ActiveObOnline();
}
void CarSpawner::CarLightsOffOnline() {
  if (auto* c = OnPlayer<OnlineLights>()) c->DeactiveObOnline();
}
// These relays take two steps, from here to CarFinderComponents and from there to the prop, and
// either step ends quietly if its target is absent.
void CarSpawner::SmerovkyAnim1() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim1();
}
void CarSpawner::SmerovkyAnim2() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim2();
}
void CarSpawner::SmerovkyAnim3() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim3();
}
void CarSpawner::SmerovkyAmimOff() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyOff();
}
void CarSpawner::SmerovkyAnim1Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim1Online();
}
void CarSpawner::SmerovkyAnim2Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim2Online();
}
void CarSpawner::SmerovkyAnim3Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim3Online();
}
void CarSpawner::SmerovkyAmimOffOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyOffOnline();
}
void CarSpawner::playHorn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->PlayHorn();
}
void CarSpawner::StopHorn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->StopHorn();
}
void CarSpawner::playHornOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->PlayHornOnline();
}
void CarSpawner::StopHornOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->StopHornOnline();
}
void CarSpawner::SmartPhoneMenuActive() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmartPhoneMenuActive();
}
// Reaches the local wipers only; WipersActiveOnline is not called from here.
void CarSpawner::WipersOn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->WipersActive();
}

// Acts on the current car and keeps no record of the setting, so Create does not carry it over to
// a replacement.
void CarSpawner::SetSplash(bool on) {
  if (auto* spray = OnPlayer<WheelSpray>()) spray->SetSplashActive(on);
}

}  // namespace kc
