/*
 * Disables six animator components in one call, leaving their objects alone. Unused slots may stay
 * empty, because each reference is tested before use. A further animator needs a field, a schema
 * entry and a place in Deactive's list.
 */
#include "props/Deactive_Animator_6.h"

#include "platform/anim/Animator.h"

namespace kc {

void Deactive_Animator_6::Describe(Schema<Deactive_Animator_6>& s) {
  s.Field("animator", &Deactive_Animator_6::animator);
  s.Field("animator1", &Deactive_Animator_6::animator1);
  s.Field("animator2", &Deactive_Animator_6::animator2);
  s.Field("animator3", &Deactive_Animator_6::animator3);
  s.Field("animator4", &Deactive_Animator_6::animator4);
  s.Field("animator5", &Deactive_Animator_6::animator5);
  s.Op("Deactive", &Deactive_Animator_6::Deactive);
}
KC_COMPONENT(Deactive_Animator_6);

void Deactive_Animator_6::Deactive() {
  for (Ref<Animator>* r : {&animator, &animator1, &animator2, &animator3, &animator4, &animator5})
    if (Animator* a = r->get()) a->SetEnabled(false);
}

}  // namespace kc
