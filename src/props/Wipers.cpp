/*
 * StartWipers flips isPlaying and brings the animator in line with it.
 */
#include "props/Wipers.h"

namespace kc {

void Wipers::Describe(Schema<Wipers>& s) {
  s.Field("animator", &Wipers::animator);
  s.Field("animationName", &Wipers::animationName);
  s.Field("isPlaying", &Wipers::isPlaying);
  s.Op("StartWipers", &Wipers::StartWipers);
}
KC_COMPONENT(Wipers);

void Wipers::StartWipers() {
  Animator* a = animator.get();
  if (isPlaying) {
    if (a) {
      // The start pose is applied before the animator stops.
      a->Play(animationName, 0, 0);
      a->speed = 0;
      a->SetEnabled(false);
    }
    // The flag flips even when no animator is set.
    isPlaying = false;
  } else {
    if (a) {
      a->SetEnabled(true);
      // Stopping left the speed at 0, so it has to be restored or the wipers would stand still.
      a->speed = 1;
      a->Play(animationName, 0, 0);
    }
    isPlaying = true;
  }
}

}  // namespace kc
