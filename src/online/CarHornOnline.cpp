/*
 * Sounds and stops a car's horn on every peer. PlayHornOnline and StopHornOnline send the calls
 * HornOnline and NoHornOnline, whose methods drive the CarHorn on the same object, if there is
 * one.
 */
#include "online/CarHornOnline.h"

#include "online/NetCalls.h"
#include "props/CarHorn.h"

namespace kc {

void CarHornOnline::Describe(Schema<CarHornOnline>& s) {
  s.Op("PlayHornOnline", &CarHornOnline::PlayHornOnline);
  s.Op("StopHornOnline", &CarHornOnline::StopHornOnline);
  // Send passes these same names as text, so rename both together.
  s.Remote("HornOnline", &CarHornOnline::HornOnline);
  s.Remote("NoHornOnline", &CarHornOnline::NoHornOnline);
}
KC_COMPONENT(CarHornOnline);

void CarHornOnline::Send(const char* call, void (CarHornOnline::*here)()) {
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void CarHornOnline::PlayHornOnline() { Send("HornOnline", &CarHornOnline::HornOnline); }
void CarHornOnline::StopHornOnline() { Send("NoHornOnline", &CarHornOnline::NoHornOnline); }

void CarHornOnline::HornOnline() {
  if (CarHorn* d = GetComponent<CarHorn>()) d->PlayHorn();
}
void CarHornOnline::NoHornOnline() {
  if (CarHorn* d = GetComponent<CarHorn>()) d->StopHorn();
}

}  // namespace kc
