#include "props/anima3.h"

namespace kc {

void anima3::Describe(Schema<anima3>& s) {
  s.Field("animator", &anima3::animator);
  s.Field("anim1", &anima3::anim1);
  s.Field("anim2", &anima3::anim2);
  s.Field("anim3", &anima3::anim3);
  s.Op("Anim1", &anima3::Anim1);
  s.Op("Anim2", &anima3::Anim2);
  s.Op("Anim3", &anima3::Anim3);
}
KC_COMPONENT(anima3);

void anima3::Start() {
  // The third flag and the animator are left as the scene set them.
  anim1 = false;
  anim2 = false;
}

bool& anima3::Flag(int k) {
  switch (k) {
    case 2:
      return anim2;
    case 3:
      return anim3;
    default:
      return anim1;
  }
}

void anima3::AnimationOff() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

}  // namespace kc
