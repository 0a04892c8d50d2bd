/*
 * Keeps the listener registered with the world's AudioSystem while it is enabled, and passes the
 * game-wide pause and volume on to that system, which holds both.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace kc {

void AudioListener::Describe(Schema<AudioListener>&) {}
KC_COMPONENT(AudioListener);

void AudioListener::OnEnable() { world().System<AudioSystem>().Add(this); }

// Looks the system up with FindSystem and does nothing if there is none.
void AudioListener::OnDisable() {
  if (AudioSystem* s = world().FindSystem<AudioSystem>()) s->Remove(this);
}

void AudioListener::SetPause(World& world, bool paused) { world.System<AudioSystem>().SetPauseAll(paused); }
bool AudioListener::IsPaused(World& world) { return world.System<AudioSystem>().pausedAll(); }
void AudioListener::SetVolume(World& world, float volume) { world.System<AudioSystem>().SetVolume(volume); }
float AudioListener::Volume(World& world) { return world.System<AudioSystem>().volume(); }

}  // namespace kc
