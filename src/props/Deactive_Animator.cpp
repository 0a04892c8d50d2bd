/*
 * Disables the referenced animator component, not its object; an empty reference is skipped and
 * nothing here enables it again.
 */
#include "props/Deactive_Animator.h"

#include "platform/anim/Animator.h"

namespace kc {

void Deactive_Animator::Describe(Schema<Deactive_Animator>& s) {
  s.Field("animator", &Deactive_Animator::animator);
  s.Op("Deactive", &Deactive_Animator::Deactive);
}
KC_COMPONENT(Deactive_Animator);

void Deactive_Animator::Deactive() {
  for (Ref<Animator>* r : {&animator})
    if (Animator* a = r->get()) a->SetEnabled(false);
}

}  // namespace kc
