/*
 * Builds up a dirt value while the car moves, shows it on a material and stores it under a key
 * made from the car index. Start loads the stored value before it starts the routine, which then
 * saves once per period. Washing changes only DirtValue, so its result reaches the preferences at
 * the routine's next pass.
 */
#include "driving/CarDirt.h"

#include "driving/StoredValues.h"
#include "driving/TravelDistanceAndDirt.h"
#include "garage/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"

namespace kc {

namespace {
// With DirtMax at 1, a clean car needs about 100 moving passes to reach the ceiling.
constexpr float kDirtPerStep = 0.01f;
}

void CarDirt::Describe(Schema<CarDirt>& s) {
  s.Field("IndexDirt", &CarDirt::IndexDirt);
  s.Field("material", &CarDirt::material);
  s.Field("DirtValue", &CarDirt::DirtValue);
  s.Field("DirtMax", &CarDirt::DirtMax);
}
KC_COMPONENT(CarDirt);

void CarDirt::Start() {
  body_ = entity().GetComponentInParent<Rigidbody>();
  key_ = keys::CarKey(IndexDirt, keys::kCarIndexDirt);
  DirtValue = StoredDirt(world(), key_, DirtMax);
  routine_ = StartRoutine(DirtRoutine());
}

// Adds without a ceiling in the step itself; the next step brings an overshoot back.
Routine CarDirt::DirtRoutine() {
  for (;;) {
    const Rigidbody* body = body_.get();
    // Without a Rigidbody the car counts as standing still and gathers no dirt.
    const Vec3 v = body ? body->velocity : Vec3(0);
    if (DirtValue >= DirtMax) {
      DirtValue = DirtMax;
      ShowDirt();
    } else if (glm::dot(v, v) > travel::kDirtSpeed * travel::kDirtSpeed) {
      // From 0.995 this gives 1.005, which is shown and saved until the next pass sets it to a
      // DirtMax of 1.
      DirtValue += kDirtPerStep;
      ShowDirt();
    }
    Prefs(world()).SetFloat(key_, DirtValue);
    co_await WaitSeconds(travel::kDirtPeriod);
  }
}

void CarDirt::OnTriggerStay(Collider& other) {
  if (other.entity().name() != "voda") return;
  DirtValue -= travel::kWashPerStep;
  ShowDirt();
  if (DirtValue <= 0) DirtValue = 0;
}

void CarDirt::ShowDirt() {
  if (material) material->SetFloat("_Blend", DirtValue);
}

}  // namespace kc
