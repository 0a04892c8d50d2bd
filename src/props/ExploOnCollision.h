// An explosive prop: when a collider whose own object is tagged "Player" enters its
// zone, the sound `zvuk` and the effect `ExploEffects` play and the object `OBj` is
// destroyed `lifetime` seconds later.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AudioSource;
class ParticleSystem;

class ExploOnCollision : public Component {
 public:
  float lifetime = 3;  // seconds
  Ref<AudioSource> zvuk;
  EntityRef OBj;
  Ref<ParticleSystem> ExploEffects;

  static void Describe(Schema<ExploOnCollision>& s);
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kc
