/*
 * Sets the wash animation's "ON" flag when a player's car enters the trigger and clears it when
 * one leaves.
 */
#include "driving/CarWashManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace kc {

namespace {
// The collider may sit on a child part of the car, so the tag is tested on its root entity.
bool FromPlayerCar(Collider& other) { return other.entity().Root().CompareTag("Player"); }
}  // namespace

void CarWashManager::Describe(Schema<CarWashManager>& s) {
  s.Field("CarWashAnim", &CarWashManager::CarWashAnim);
}
KC_COMPONENT(CarWashManager);

void CarWashManager::OnTriggerEnter(Collider& other) {
  if (!FromPlayerCar(other)) return;
  if (Animator* a = CarWashAnim.get()) a->SetBool("ON", true);
}

void CarWashManager::OnTriggerExit(Collider& other) {
  if (!FromPlayerCar(other)) return;
  if (Animator* a = CarWashAnim.get()) a->SetBool("ON", false);
}

}  // namespace kc
