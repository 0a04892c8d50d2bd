/*
 * Forwards button presses and relayed calls to the props of one car. The prop calls look up the
 * component they need each time through On<T>, so an unset reference or a missing component turns
 * the call into nothing. Local and online forms share the same object reference and differ only in
 * the component type they ask for. The photo mode panel belongs to the scene and not to the car,
 * so it is found by name at start.
 */
#include "driving/CarFinderComponents.h"

#include "driving/HoldToHide.h"
#include "driving/OnlinePropCalls.h"
#include "driving/PhotoModeSwitch.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "props/CarHorn.h"
#include "props/Wipers.h"
#include "props/anima3.h"

namespace kc {

void CarFinderComponents::Describe(Schema<CarFinderComponents>& s) {
  s.Field("PhotoModePanel", &CarFinderComponents::PhotoModePanel);
  s.Field("Drone", &CarFinderComponents::Drone);
  s.Field("TopButtons", &CarFinderComponents::TopButtons);
  s.Field("Smerovky", &CarFinderComponents::Smerovky);
  s.Field("Horn", &CarFinderComponents::Horn);
  s.Field("SmartPhoneMenu", &CarFinderComponents::SmartPhoneMenu);
  s.Field("Wipers", &CarFinderComponents::Wipers);
  s.Op("ShowPhotoMode", &CarFinderComponents::ShowPhotoMode);
  s.Op("Pause", &CarFinderComponents::Pause);
  s.Op("SmerovkyAnim1", &CarFinderComponents::SmerovkyAnim1);
  s.Op("SmerovkyAnim2", &CarFinderComponents::SmerovkyAnim2);
  s.Op("SmerovkyAnim3", &CarFinderComponents::SmerovkyAnim3);
  s.Op("SmerovkyOff", &CarFinderComponents::SmerovkyOff);
  s.Op("SmerovkyAnim1Online", &CarFinderComponents::SmerovkyAnim1Online);
  s.Op("SmerovkyAnim2Online", &CarFinderComponents::SmerovkyAnim2Online);
  s.Op("SmerovkyAnim3Online", &CarFinderComponents::SmerovkyAnim3Online);
  s.Op("SmerovkyOffOnline", &CarFinderComponents::SmerovkyOffOnline);
  s.Op("PlayHorn", &CarFinderComponents::PlayHorn);
  s.Op("StopHorn", &CarFinderComponents::StopHorn);
  s.Op("PlayHornOnline", &CarFinderComponents::PlayHornOnline);
  s.Op("StopHornOnline", &CarFinderComponents::StopHornOnline);
  s.Op("SmartPhoneMenuActive", &CarFinderComponents::SmartPhoneMenuActive);
  s.Op("WipersActive", &CarFinderComponents::WipersActive);
  s.Op("WipersActiveOnline", &CarFinderComponents::WipersActiveOnline);
}
KC_COMPONENT(CarFinderComponents);

// One null result covers both an unset reference and an entity without a T, so callers need a
// single check.
template <class T>
T* CarFinderComponents::On(const EntityRef& r) {
  Entity* e = r.get();
  return e ? e->GetComponent<T>() : nullptr;
}

// Replaces whatever the field held before, so a value set on the template has no effect after
// start.
void CarFinderComponents::Start() { PhotoModePanel = world().Find("DriveCanvas"); }

// The four steps are independent: a car without a drone, for example, still enters photo mode and
// gets its top buttons.
void CarFinderComponents::ShowPhotoMode() {
  if (auto* photo = On<PhotoModeSwitch>(PhotoModePanel)) photo->PhotomodeON();
  if (auto* fader = On<HoldToHide>(PhotoModePanel)) fader->DisableUI();
  if (Entity* d = Drone.get()) d->SetActive(false);
  if (Entity* t = TopButtons.get()) t->SetActive(true);
}

// A time scale of 0 halts whatever runs on scaled time in this world, not only this car; resuming
// is left to code outside this class.
void CarFinderComponents::Pause() { world().time().timeScale = 0; }

void CarFinderComponents::SmerovkyAnim1() {
  if (auto* d = On<anima3>(Smerovky)) d->Anim1();
}
void CarFinderComponents::SmerovkyAnim2() {
  if (auto* d = On<anima3>(Smerovky)) d->Anim2();
}
void CarFinderComponents::SmerovkyAnim3() {
  if (auto* d = On<anima3>(Smerovky)) d->Anim3();
}

// Off stops the signals' animator; the driver keeps its flags.
void CarFinderComponents::SmerovkyOff() {
  // An Animator on the signals object itself is preferred; otherwise the one that the anima3
  // driver refers to is used.
  Animator* a = On<Animator>(Smerovky);
  if (!a)
    if (auto* d = On<anima3>(Smerovky)) a = d->animator.get();
  if (a) a->SetEnabled(false);
}

// The online forms call only the sender component; this class does not run the local driver
// alongside it.
void CarFinderComponents::SmerovkyAnim1Online() {
  if (auto* d = On<OnlineTurnSignals>(Smerovky)) d->Anim1Online();
}
void CarFinderComponents::SmerovkyAnim2Online() {
  if (auto* d = On<OnlineTurnSignals>(Smerovky)) d->Anim2Online();
}
void CarFinderComponents::SmerovkyAnim3Online() {
  if (auto* d = On<OnlineTurnSignals>(Smerovky)) d->Anim3Online();
}
void CarFinderComponents::SmerovkyOffOnline() {
  if (auto* d = On<OnlineTurnSignals>(Smerovky)) d->AnimatorOFFOnline();
}

void CarFinderComponents::PlayHorn() {
  if (auto* h = On<CarHorn>(Horn)) h->PlayHorn();
}
void CarFinderComponents::StopHorn() {
  if (auto* h = On<CarHorn>(Horn)) h->StopHorn();
}
void CarFinderComponents::PlayHornOnline() {
  if (auto* h = On<OnlineHorn>(Horn)) h->PlayHornOnline();
}
void CarFinderComponents::StopHornOnline() {
  if (auto* h = On<OnlineHorn>(Horn)) h->StopHornOnline();
}

void CarFinderComponents::SmartPhoneMenuActive() {
  if (Entity* m = SmartPhoneMenu.get()) m->SetActive(true);
}

void CarFinderComponents::WipersActive() {
  // The kc:: is needed because the member Wipers hides the class of the same name inside this
  // class.
  if (auto* w = On<kc::Wipers>(Wipers)) w->StartWipers();
}
void CarFinderComponents::WipersActiveOnline() {
  if (auto* w = On<OnlineWipers>(Wipers)) w->StartWipersOnline();
}

}  // namespace kc
