/*
 * Disables four animator components in one call, leaving their objects alone. Each reference is
 * tested separately, so an empty slot does not keep the later ones from being stopped.
 */
#include "props/Deactive_Animator_4.h"

#include "platform/anim/Animator.h"

namespace kc {

void Deactive_Animator_4::Describe(Schema<Deactive_Animator_4>& s) {
  s.Field("animator", &Deactive_Animator_4::animator);
  s.Field("animator1", &Deactive_Animator_4::animator1);
  s.Field("animator2", &Deactive_Animator_4::animator2);
  s.Field("animator3", &Deactive_Animator_4::animator3);
  s.Op("Deactive", &Deactive_Animator_4::Deactive);
}
KC_COMPONENT(Deactive_Animator_4);

void Deactive_Animator_4::Deactive() {
  for (Ref<Animator>* r : {&animator, &animator1, &animator2, &animator3})
    if (Animator* a = r->get()) a->SetEnabled(false);
}

}  // namespace kc
