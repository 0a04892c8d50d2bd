/*
 * Places its object at the car's position plus an offset. The car is kept in tPlayer, and LookUp
 * refills it from the zone grid when it is empty or lost.
 */
#include "online/FollowTargetOnline.h"

#include "online/GridManagerOnline.h"

namespace kc {

void FollowTargetOnline::Describe(Schema<FollowTargetOnline>& s) {
  s.Field("Target", &FollowTargetOnline::Target);
  s.Field("offset", &FollowTargetOnline::offset);
}
KC_COMPONENT(FollowTargetOnline);

void FollowTargetOnline::LookUp() {
  if (GridManagerOnline* grid = Target.get())
    if (Entity* car = grid->player.get(); car && !car->destroyQueued()) tPlayer = car;
}

void FollowTargetOnline::OnEnable() {
  if (!tPlayer) LookUp();
}

void FollowTargetOnline::LateUpdate() {
  Entity* car = tPlayer.get();
  // A car queued for destruction can still be reached, so it is tested for separately.
  if (!car || car->destroyQueued()) {
    tPlayer = nullptr;
    LookUp();  // not moved in this frame
    return;
  }
  transform().SetPosition(car->transform().position() + offset);
}

}  // namespace kc
