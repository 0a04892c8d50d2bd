/*
 * Switches a car's lights on every peer. The two sending operations pass Send a remote call's name
 * together with the matching local method, and that method drives the ButtonObjActivator on the
 * same object, if there is one.
 */
#include "online/ButtonObjActivatorOnline.h"

#include "online/NetCalls.h"
#include "props/ButtonObjActivator.h"

namespace kc {

void ButtonObjActivatorOnline::Describe(Schema<ButtonObjActivatorOnline>& s) {
  s.Op("ActiveObOnline", &ButtonObjActivatorOnline::ActiveObOnline);
  s.Op("DeactiveObOnline", &ButtonObjActivatorOnline::DeactiveObOnline);
  // The names must equal the strings given to Send below, as they are matched only as text.
  s.Remote("ActiveObP", &ButtonObjActivatorOnline::ActiveObP);
  s.Remote("DeactiveObP", &ButtonObjActivatorOnline::DeactiveObP);
}
KC_COMPONENT(ButtonObjActivatorOnline);

void ButtonObjActivatorOnline::Send(const char* call, void (ButtonObjActivatorOnline::*here)()) {
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void ButtonObjActivatorOnline::ActiveObOnline() { Send("ActiveObP", &ButtonObjActivatorOnline::ActiveObP); }
void ButtonObjActivatorOnline::DeactiveObOnline() {
  Send("DeactiveObP", &ButtonObjActivatorOnline::DeactiveObP);
}

void ButtonObjActivatorOnline::ActiveObP() {
  if (ButtonObjActivator* d = GetComponent<ButtonObjActivator>()) d->ActiveOb();
}
void ButtonObjActivatorOnline::DeactiveObP() {
  if (ButtonObjActivator* d = GetComponent<ButtonObjActivator>()) d->DeactiveOb();
}

}  // namespace kc
