/*
 * Passes trigger reports about the player's car to the CarSpawner on ServiceManager: each stay
 * asks for the service button, an exit withdraws it. Without a manager or spawner, nothing
 * happens.
 */
#include "driving/TriggerCallService.h"

#include "driving/CarSpawner.h"
#include "platform/physics/Collider.h"

namespace kc {

namespace {
// Tests the root's tag, so an untagged child collider of the car still counts.
bool FromPlayerCar(Collider& other) { return other.entity().Root().CompareTag("Player"); }
}  // namespace

void TriggerCallService::Describe(Schema<TriggerCallService>& s) {
  s.Field("ServiceManager", &TriggerCallService::ServiceManager);
}
KC_COMPONENT(TriggerCallService);

void TriggerCallService::OnTriggerStay(Collider& other) {
  if (!FromPlayerCar(other)) return;
  if (Entity* m = ServiceManager.get())
    if (CarSpawner* spawner = m->GetComponent<CarSpawner>()) spawner->ServiceButtonQuestion();
}

void TriggerCallService::OnTriggerExit(Collider& other) {
  if (!FromPlayerCar(other)) return;
  if (Entity* m = ServiceManager.get())
    if (CarSpawner* spawner = m->GetComponent<CarSpawner>()) spawner->DisableServiceButtonQuestion();
}

}  // namespace kc
