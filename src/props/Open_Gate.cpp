/*
 * Passes the trigger's enter and exit events on to the animator as one bool, without looking at
 * which collider caused them.
 */
#include "props/Open_Gate.h"

#include "platform/anim/Animator.h"

namespace kc {

void Open_Gate::Describe(Schema<Open_Gate>& s) { s.Field("animator", &Open_Gate::animator); }
KC_COMPONENT(Open_Gate);

void Open_Gate::OnTriggerEnter(Collider&) {
  if (Animator* a = animator.get()) a->SetBool("isopen", true);
}

void Open_Gate::OnTriggerExit(Collider&) {
  if (Animator* a = animator.get()) a->SetBool("isopen", false);
}

}  // namespace kc
