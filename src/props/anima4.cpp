/*
 * Describes four flags with one operation each, starts with none selected, and maps state numbers
 * to flags.
 */
#include "props/anima4.h"

namespace kc {

void anima4::Describe(Schema<anima4>& s) {
  s.Field("animator", &anima4::animator);
  s.Field("anim1", &anima4::anim1);
  s.Field("anim2", &anima4::anim2);
  s.Field("anim3", &anima4::anim3);
  s.Field("anim4", &anima4::anim4);
  s.Op("Anim1", &anima4::Anim1);
  s.Op("Anim2", &anima4::Anim2);
  s.Op("Anim3", &anima4::Anim3);
  s.Op("Anim4", &anima4::Anim4);
}
KC_COMPONENT(anima4);

void anima4::Start() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

// States count from 1; 1 and numbers outside 2 to 4, such as 0 or 5, give anim1.
bool& anima4::Flag(int k) {
  switch (k) {
    case 2:
      return anim2;
    case 3:
      return anim3;
    case 4:
      return anim4;
    default:
      return anim1;
  }
}

}  // namespace kc
