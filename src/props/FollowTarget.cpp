/*
 * LateUpdate works from the car cached in tPlayer and goes back to the spawner only when that
 * reference reads null.
 */
#include "props/FollowTarget.h"

#include "props/PlayerCarSource.h"

namespace kc {

void FollowTarget::Describe(Schema<FollowTarget>& s) {
  s.Field("Target", &FollowTarget::Target);
  s.Field("offset", &FollowTarget::offset).Unit("metres");
  s.Field("tPlayer", &FollowTarget::tPlayer);
}
KC_COMPONENT(FollowTarget);

void FollowTarget::FindCar() {
  Entity* spawner = Target.get();
  PlayerCarSource* source = spawner ? spawner->GetComponent<PlayerCarSource>() : nullptr;
  Entity* car = source ? source->CurrentCar() : nullptr;
  if (car) tPlayer = car;
}

void FollowTarget::OnEnable() { FindCar(); }

void FollowTarget::LateUpdate() {
  Entity* car = tPlayer.get();
  if (!car) {
    FindCar();
    // A car found here is first followed on the next LateUpdate; for this frame the object keeps
    // its position.
    return;
  }
  transform().SetPosition(car->transform().position() + offset);
}

}  // namespace kc
