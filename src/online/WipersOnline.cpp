/*
 * Routes a wiper press through one send helper, which pairs the call's name with the member to run
 * here.
 */
#include "online/WipersOnline.h"

#include "online/NetCalls.h"
#include "props/Wipers.h"

namespace kc {

void WipersOnline::Describe(Schema<WipersOnline>& s) {
  s.Op("StartWipersOnline", &WipersOnline::StartWipersOnline);
  // The remote name differs from the method's; StartWipersOnline must send exactly this one.
  s.Remote("WipersOnline", &WipersOnline::Toggle);
}
KC_COMPONENT(WipersOnline);

void WipersOnline::Send(const char* call, void (WipersOnline::*here)()) {
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void WipersOnline::StartWipersOnline() { Send("WipersOnline", &WipersOnline::Toggle); }

void WipersOnline::Toggle() {
  if (Wipers* d = GetComponent<Wipers>()) d->StartWipers();
}

}  // namespace kc
