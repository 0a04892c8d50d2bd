/*
 * Anim1 and Anim2 only enable the animator and set two opposite flags; FixedUpdate carries them
 * over to the animator. Until one of them is called after Start, both flags are false and nothing
 * is written.
 */
#include "driving/GuiAnimSpeedometer.h"

namespace kc {

void GuiAnimSpeedometer::Describe(Schema<GuiAnimSpeedometer>& s) {
  s.Field("animator", &GuiAnimSpeedometer::animator);
  s.Field("anim1", &GuiAnimSpeedometer::anim1);
  s.Field("anim2", &GuiAnimSpeedometer::anim2);
  s.Op("Anim1", &GuiAnimSpeedometer::Anim1);
  s.Op("Anim2", &GuiAnimSpeedometer::Anim2);
}
KC_COMPONENT(GuiAnimSpeedometer);

// Both flags are also scene fields, so this discards values loaded with the scene.
void GuiAnimSpeedometer::Start() {
  anim1 = false;
  anim2 = false;
}

void GuiAnimSpeedometer::Anim1() {
  if (Animator* a = animator.get()) a->SetEnabled(true);
  anim1 = true;
  anim2 = false;
}

void GuiAnimSpeedometer::Anim2() {
  if (Animator* a = animator.get()) a->SetEnabled(true);
  anim1 = false;
  anim2 = true;
}

void GuiAnimSpeedometer::FixedUpdate() {
  Animator* a = animator.get();
  if (!a) return;
  if (anim1) {
    a->SetBool("anim1", true);
    a->SetBool("anim2", false);
  }
  if (anim2) {
    a->SetBool("anim2", true);
    a->SetBool("anim1", false);
  }
}

}  // namespace kc
