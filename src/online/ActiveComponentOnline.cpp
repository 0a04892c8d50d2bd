/*
 * Switches an object group, a siren and a neon on every peer through named remote calls. Each
 * sending operation hands Send two things: the name of a remote-callable method and a pointer to
 * that same method, for use when the call can only be done here. The remote-callable methods then
 * act on the ActiveComponent of their own object, and do nothing if it has none.
 */
#include "online/ActiveComponentOnline.h"

#include "online/NetCalls.h"
#include "props/ActiveComponent.h"

namespace kc {

void ActiveComponentOnline::Describe(Schema<ActiveComponentOnline>& s) {
  s.Op("ActiveObOnline", &ActiveComponentOnline::ActiveObOnline);
  s.Op("DeactiveObOnline", &ActiveComponentOnline::DeactiveObOnline);
  s.Op("ActiveSirenOnline", &ActiveComponentOnline::ActiveSirenOnline);
  s.Op("DeactiveSirenOnline", &ActiveComponentOnline::DeactiveSirenOnline);
  s.Op("ActiveNeonOnline", &ActiveComponentOnline::ActiveNeonOnline);
  s.Op("DeactiveNeonOnline", &ActiveComponentOnline::DeactiveNeonOnline);
  // These names are what the sending operations pass to Send as text. The compiler does not check
  // that they match, so a rename has to be made in both places.
  s.Remote("ActiveObP", &ActiveComponentOnline::ActiveObP);
  s.Remote("DeactiveObP", &ActiveComponentOnline::DeactiveObP);
  s.Remote("SirenActiveP", &ActiveComponentOnline::SirenActiveP);
  s.Remote("SirenDeactiveP", &ActiveComponentOnline::SirenDeactiveP);
  s.Remote("ActiveNeonP", &ActiveComponentOnline::ActiveNeonP);
  s.Remote("DeactiveNeonP", &ActiveComponentOnline::DeactiveNeonP);
}
KC_COMPONENT(ActiveComponentOnline);

namespace {
// An unset or vanished reference is skipped, so an object may come without a siren or a neon.
void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}
}  // namespace

// The lambda holds `here` by reference, so it is valid only while Send is running.
void ActiveComponentOnline::Send(const char* call, void (ActiveComponentOnline::*here)()) {
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void ActiveComponentOnline::ActiveObOnline() { Send("ActiveObP", &ActiveComponentOnline::ActiveObP); }
void ActiveComponentOnline::DeactiveObOnline() { Send("DeactiveObP", &ActiveComponentOnline::DeactiveObP); }
void ActiveComponentOnline::ActiveSirenOnline() {
  Send("SirenActiveP", &ActiveComponentOnline::SirenActiveP);
}
void ActiveComponentOnline::DeactiveSirenOnline() {
  Send("SirenDeactiveP", &ActiveComponentOnline::SirenDeactiveP);
}
void ActiveComponentOnline::ActiveNeonOnline() { Send("ActiveNeonP", &ActiveComponentOnline::ActiveNeonP); }
void ActiveComponentOnline::DeactiveNeonOnline() {
  Send("DeactiveNeonP", &ActiveComponentOnline::DeactiveNeonP);
}

void ActiveComponentOnline::ActiveObP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) d->ActiveOb();
}
void ActiveComponentOnline::DeactiveObP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) d->DeactiveOb();
}
// The siren and neon calls set the referenced object's active state directly, without going
// through ActiveOb or DeactiveOb.
void ActiveComponentOnline::SirenActiveP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) Show(d->PoliceSiren, true);
}
void ActiveComponentOnline::SirenDeactiveP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) Show(d->PoliceSiren, false);
}
void ActiveComponentOnline::ActiveNeonP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) Show(d->Neon, true);
}
void ActiveComponentOnline::DeactiveNeonP() {
  if (ActiveComponent* d = GetComponent<ActiveComponent>()) Show(d->Neon, false);
}

}  // namespace kc
