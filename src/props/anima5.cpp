/*
 * Describes seven flags and the operation that selects each, and resets them at start. Flag turns
 * a state number into a reference to the matching member, so a caller can read or write it.
 */
#include "props/anima5.h"

namespace kc {

void anima5::Describe(Schema<anima5>& s) {
  s.Field("animator", &anima5::animator);
  s.Field("anim1", &anima5::anim1);
  s.Field("anim2", &anima5::anim2);
  s.Field("anim3", &anima5::anim3);
  s.Field("anim4", &anima5::anim4);
  s.Field("anim5", &anima5::anim5);
  s.Field("anim6", &anima5::anim6);
  s.Field("anim7", &anima5::anim7);
  s.Op("Anim1", &anima5::Anim1);
  s.Op("Anim2", &anima5::Anim2);
  s.Op("Anim3", &anima5::Anim3);
  s.Op("Anim4", &anima5::Anim4);
  s.Op("Anim5", &anima5::Anim5);
  s.Op("Anim6", &anima5::Anim6);
  s.Op("Anim7", &anima5::Anim7);
}
KC_COMPONENT(anima5);

void anima5::Start() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

bool& anima5::Flag(int k) {
  switch (k) {
    case 2:
      return anim2;
    case 3:
      return anim3;
    case 4:
      return anim4;
    case 5:
      return anim5;
    case 6:
      return anim6;
    case 7:
      return anim7;
    // State 1 and numbers outside 2 to 7 both end here, so 8 would give anim1.
    default:
      return anim1;
  }
}

}  // namespace kc
