/*
 * Plays the assigned sound and particles and logs the force when a joint breaks; an effect that is
 * not set is skipped, while the log line is written regardless.
 */
#include "driving/BreakEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace kc {

void BreakEffects::Describe(Schema<BreakEffects>& s) {
  s.Field("SoundEffect", &BreakEffects::SoundEffect);
  s.Field("ParticleEffect", &BreakEffects::ParticleEffect);
}
KC_COMPONENT(BreakEffects);

void BreakEffects::PlayEffects(float force) {
  if (AudioSource* a = SoundEffect.get()) a->Play();
  if (ParticleSystem* p = ParticleEffect.get()) p->Play();
  world().log().Info("Joint Broke!, force: " + FloatToString(force));
}

}  // namespace kc
