#include "props/anim.h"

namespace kc {

void anim::Describe(Schema<anim>& s) {
  s.Field("animator", &anim::animator);
  s.Field("anim1", &anim::anim1);
  s.Field("anim2", &anim::anim2);
  s.Op("Anim1", &anim::Anim1);
  s.Op("Anim2", &anim::Anim2);
}
KC_COMPONENT(anim);

void anim::Start() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

bool& anim::Flag(int k) {
  switch (k) {
    case 2:
      return anim2;
    default:
      return anim1;
  }
}

}  // namespace kc
