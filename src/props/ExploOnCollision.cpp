/*
 * Answers a player-tagged collider by scheduling the object's destruction and starting the sound
 * and the effect, each of the three optional.
 */
#include "props/ExploOnCollision.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "props/PropZones.h"

namespace kc {

void ExploOnCollision::Describe(Schema<ExploOnCollision>& s) {
  s.Field("lifetime", &ExploOnCollision::lifetime).Unit("seconds");
  s.Field("zvuk", &ExploOnCollision::zvuk);
  s.Field("OBj", &ExploOnCollision::OBj);
  s.Field("ExploEffects", &ExploOnCollision::ExploEffects);
}
KC_COMPONENT(ExploOnCollision);

void ExploOnCollision::OnTriggerEnter(Collider& other) {
  if (!props::OwnTagged(other, props::kPlayerTag)) return;
  // The delay, 3 seconds by default, leaves the object in place while the sound and effect start.
  if (Entity* e = OBj.get()) world().Destroy(e, lifetime);
  if (AudioSource* a = zvuk.get()) a->Play();
  if (ParticleSystem* p = ExploEffects.get()) p->Play();
}

}  // namespace kc
