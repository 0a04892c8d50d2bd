/*
 * Plays the linked audio source when a collider tagged "Glass" leaves the trigger; other tags and
 * an unset source do nothing.
 */
#include "driving/GlassBreak.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace kc {

void GlassBreak::Describe(Schema<GlassBreak>& s) { s.Field("zvuk", &GlassBreak::zvuk); }
KC_COMPONENT(GlassBreak);

void GlassBreak::OnTriggerExit(Collider& other) {
  if (!other.entity().CompareTag("Glass")) return;
  if (AudioSource* a = zvuk.get()) a->Play();
}

}  // namespace kc
