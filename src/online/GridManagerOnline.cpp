/*
 * Finds the local player's car, switches map zones on and off by their distance to it, and passes
 * button presses on to its components. Two routines hand over to each other: LocalPlayerSearch
 * retries until it finds a car and then starts ZoneCheck, which starts a new search once the car
 * is gone. Both work through `player`, which the relays read as well, so a relay called while
 * there is no car does nothing.
 */
#include "online/GridManagerOnline.h"

#include <glm/geometric.hpp>

#include "driving/CarFinderComponents.h"
#include "driving/GridRange.h"
#include "driving/OnlinePropCalls.h"
#include "driving/WheelSpray.h"
#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "props/ButtonObjActivator.h"

namespace kc {

void GridManagerOnline::Describe(Schema<GridManagerOnline>& s) {
  s.Field("player", &GridManagerOnline::player);
  s.Field("checkInterval", &GridManagerOnline::checkInterval).Unit("seconds");
  s.Field("lastPosition", &GridManagerOnline::lastPosition);
  s.Field("allZones", &GridManagerOnline::allZones);
  s.Op("RespawnPlayer", &GridManagerOnline::RespawnPlayer);
  s.Op("CarLightsOn", &GridManagerOnline::CarLightsOn);
  s.Op("CarLightsOff", &GridManagerOnline::CarLightsOff);
  s.Op("CarLightsOnOnline", &GridManagerOnline::CarLightsOnOnline);
  s.Op("CarLightsOffOnline", &GridManagerOnline::CarLightsOffOnline);
  s.Op("SmerovkyAnim1", &GridManagerOnline::SmerovkyAnim1);
  s.Op("SmerovkyAnim2", &GridManagerOnline::SmerovkyAnim2);
  s.Op("SmerovkyAnim3", &GridManagerOnline::SmerovkyAnim3);
  s.Op("SmerovkyAmimOff", &GridManagerOnline::SmerovkyAmimOff);
  s.Op("SmerovkyAnim1Online", &GridManagerOnline::SmerovkyAnim1Online);
  s.Op("SmerovkyAnim2Online", &GridManagerOnline::SmerovkyAnim2Online);
  s.Op("SmerovkyAnim3Online", &GridManagerOnline::SmerovkyAnim3Online);
  s.Op("SmerovkyAmimOffOnline", &GridManagerOnline::SmerovkyAmimOffOnline);
  s.Op("playHorn", &GridManagerOnline::playHorn);
  s.Op("StopHorn", &GridManagerOnline::StopHorn);
  s.Op("playHornOnline", &GridManagerOnline::playHornOnline);
  s.Op("StopHornOnline", &GridManagerOnline::StopHornOnline);
  s.Op("SmartPhoneMenuActive", &GridManagerOnline::SmartPhoneMenuActive);
  s.Op("WipersOn", &GridManagerOnline::WipersOn);
  s.Op("WipersOnOnline", &GridManagerOnline::WipersOnOnline);
  s.Op("SplashEffectActiveOnline", &GridManagerOnline::SplashEffectActiveOnline);
  s.Op("SplashEffectDeactiveOnline", &GridManagerOnline::SplashEffectDeactiveOnline);
}
KC_COMPONENT(GridManagerOnline);

void GridManagerOnline::Start() {
  // The list is rebuilt from the children, so whatever the field held before is dropped. Children
  // without a GridRange are left out.
  allZones.clear();
  for (Transform* child : transform().children())
    if (GridRange* zone = child->entity().GetComponent<GridRange>()) allZones.push_back(zone);
  StartRoutine(LocalPlayerSearch());
}

// Looks through the tagged objects once a second until one belongs to this peer.
Routine GridManagerOnline::LocalPlayerSearch() {
  for (;;) {
    if (Entity* car = player.get(); car && !car->destroyQueued()) co_return;
    for (Entity* e : world().FindAllWithTag("Player")) {
      if (e->destroyQueued()) continue;
      NetworkView* view = e->GetComponentInParent<NetworkView>();
      if (!view) continue;
      // The tag may sit on a part of the car, so the search climbs to the nearest view and from
      // there to its root view. `player` is that root object, and ownership is judged on the root
      // view too.
      Entity& root = view->rootView().entity();
      if (root.destroyQueued() || !view->rootView().IsMine()) continue;
      // Set before the spray and the zone check are started, because both read it; ZoneCheck would
      // otherwise find no car and go back to searching.
      player = &root;
      // The only place the respawn point is recorded: it is where the car stood when found and
      // does not follow it afterwards.
      lastPosition = root.transform().position();
      world().log().Info("Local Player found: " + root.name());
      // A car found in the rain (a respawn, a late spawn) gets the spray the others have.
      if (splashWanted_) SetSplash(true);
      StartRoutine(ZoneCheck());
      co_return;
    }
    world().log().Warning("Local Player not found! Retrying...");
    co_await WaitSeconds(1.0f);
  }
}

Routine GridManagerOnline::ZoneCheck() {
  for (;;) {
    Entity* car = player.get();
    // The loss of a car is noticed only here, at the start of a pass, so it can take up to about
    // checkInterval after the last pass ended.
    if (!car || car->destroyQueued()) {
      player = nullptr;
      world().log().Warning("Player is missing! Restarting search...");
      StartRoutine(LocalPlayerSearch());
      co_return;
    }
    // Walked by index because the routine can pause inside the loop; an iterator would not survive
    // a change to the list meanwhile.
    for (size_t i = 0; i < allZones.size(); ++i) {
      GridRange* zone = allZones[i].get();
      // Read again for every zone, as the car may have gone during the pause below.
      car = player.get();
      if (!zone || !car) continue;
      Entity& z = zone->entity();
      const bool wanted =
          glm::distance(z.transform().position(), car->transform().position()) < zone->activationRange;
      // The routine pauses only after a real switch, so at most one zone changes per frame in a
      // pass: three zones to switch are spread over three frames. Zones already in the right state
      // cost no frame.
      if (z.activeSelf() == wanted) continue;
      z.SetActive(wanted);
      co_await NextFrame();
    }
    ++passes_;
    co_await WaitSeconds(checkInterval);
  }
}

void GridManagerOnline::RespawnPlayer() {
  Entity* car = player.get();
  if (!car || car->destroyQueued()) {
    world().log().Warning("No player to respawn!");
    return;
  }
  world().log().Info("Respawning player at last position: " + Vec3ToString(lastPosition));
  // Speed and spin are cleared so the car does not carry its old motion to the respawn point. A
  // car without a Rigidbody is just moved.
  if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  car->transform().SetPosition(lastPosition);
  // Brings back a car that had been switched off.
  car->SetActive(true);
  StartRoutine(ZoneCheck());
}

// ---- relays ----

template <class T>
T* GridManagerOnline::OnPlayer() const {
  // The one check behind the relays: no car, a car about to be destroyed, or a car lacking the
  // component all give null, and the relay then does nothing.
  Entity* car = player.get();
  return car && !car->destroyQueued() ? car->GetComponentInChildren<T>() : nullptr;
}

void GridManagerOnline::CarLightsOn() {
  if (auto* c = OnPlayer<ButtonObjActivator>()) c->ActiveOb();
}
void GridManagerOnline::CarLightsOff() {
  if (auto* c = OnPlayer<ButtonObjActivator>()) c->DeactiveOb();
}
void GridManagerOnline::CarLightsOnOnline() {
  // Asks for the OnlineLights interface, which ButtonObjActivatorOnline implements, so the grid
  // does not depend on that class. CarLightsOn above acts on this peer's copy through
  // ButtonObjActivator instead.
  if (auto* c = OnPlayer<OnlineLights>()) c->ActiveObOnline();
}
void GridManagerOnline::CarLightsOffOnline() {
  if (auto* c = OnPlayer<OnlineLights>()) c->DeactiveObOnline();
}
void GridManagerOnline::SmerovkyAnim1() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim1();
}
void GridManagerOnline::SmerovkyAnim2() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim2();
}
void GridManagerOnline::SmerovkyAnim3() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim3();
}
void GridManagerOnline::SmerovkyAmimOff() {
  // The CarFinderComponents method has a different name here: SmerovkyOff.
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyOff();
}
void GridManagerOnline::SmerovkyAnim1Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim1Online();
}
void GridManagerOnline::SmerovkyAnim2Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim2Online();
}
void GridManagerOnline::SmerovkyAnim3Online() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyAnim3Online();
}
void GridManagerOnline::SmerovkyAmimOffOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmerovkyOffOnline();
}
void GridManagerOnline::playHorn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->PlayHorn();
}
void GridManagerOnline::StopHorn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->StopHorn();
}
void GridManagerOnline::playHornOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->PlayHornOnline();
}
void GridManagerOnline::StopHornOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->StopHornOnline();
}
void GridManagerOnline::SmartPhoneMenuActive() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->SmartPhoneMenuActive();
}
void GridManagerOnline::WipersOn() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->WipersActive();
}
void GridManagerOnline::WipersOnOnline() {
  if (auto* c = OnPlayer<CarFinderComponents>()) c->WipersActiveOnline();
}

// The wet-wheels spray's activate or deactivate operation on the local player's car.
void GridManagerOnline::SetSplash(bool on) {
  // Remembered even when there is no car. If rain starts during a search, the spray call below
  // finds nothing, and LocalPlayerSearch repeats the request once it has a car. Only a wish for
  // spray is repeated, not one to stop it.
  splashWanted_ = on;
  if (auto* spray = OnPlayer<WheelSpray>()) spray->SetSplashActive(on);
}

}  // namespace kc
