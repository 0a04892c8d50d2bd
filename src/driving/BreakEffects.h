// Sound, particles and a log line when a physics joint of its object breaks (a loose car
// part torn off its hinge, or pulled off by the hits that count).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AudioSource;
class ParticleSystem;

class BreakEffects : public Component {
 public:
  Ref<AudioSource> SoundEffect;
  Ref<ParticleSystem> ParticleEffect;

  static void Describe(Schema<BreakEffects>& s);
  void OnJointBreak(float force) override { PlayEffects(force); }
  // force: newtons, as the log line reports it.
  void PlayEffects(float force);
};

}  // namespace kc
