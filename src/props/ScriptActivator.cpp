/*
 * Trailer colliders in the zone switch the spawner off through SetSpawning, and one that leaves
 * switches it on.
 */
#include "props/ScriptActivator.h"

#include "props/PropZones.h"
#include "props/SpawnTrailers.h"

namespace kc {

void ScriptActivator::Describe(Schema<ScriptActivator>& s) { s.Field("script", &ScriptActivator::script); }
KC_COMPONENT(ScriptActivator);

void ScriptActivator::SetSpawning(bool on) {
  if (Entity* e = script.get())
    if (SpawnTrailers* spawner = e->GetComponent<SpawnTrailers>()) spawner->SetEnabled(on);
}

// Acts on each stay callback, so with two trailers inside, the one that remains disables the
// spawner again after the other's exit enabled it.
void ScriptActivator::OnTriggerStay(Collider& other) {
  if (props::RootTagged(other, props::kTrailerTag)) SetSpawning(false);
}

void ScriptActivator::OnTriggerExit(Collider& other) {
  if (props::RootTagged(other, props::kTrailerTag)) SetSpawning(true);
}

}  // namespace kc
