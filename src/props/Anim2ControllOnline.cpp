#include "props/Anim2ControllOnline.h"

namespace kc {

void Anim2ControllOnline::Describe(Schema<Anim2ControllOnline>& s) {
  s.Field("animator", &Anim2ControllOnline::animator);
  s.Field("anim1", &Anim2ControllOnline::anim1);
  s.Field("anim2", &Anim2ControllOnline::anim2);
  s.Op("Anim1", &Anim2ControllOnline::Anim1);
  s.Op("Anim2", &Anim2ControllOnline::Anim2);
}
KC_COMPONENT(Anim2ControllOnline);

void Anim2ControllOnline::Start() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

bool& Anim2ControllOnline::Flag(int k) {
  switch (k) {
    case 2:
      return anim2;
    default:
      return anim1;
  }
}

}  // namespace kc
