/*
 * Swaps one value on the entering car's FloatObjectScript: entry keeps the script and its current
 * level, and exit writes that level back through the kept reference.
 */
#include "environment/changewaterleve.h"

#include "environment/FloatObjectScript.h"
#include "environment/WaterTags.h"
#include "platform/physics/Collider.h"

namespace kc {

void changewaterleve::Describe(Schema<changewaterleve>& s) {
  s.Field("newWaterLevel", &changewaterleve::newWaterLevel).Unit("metres");
  s.Field("objScript", &changewaterleve::objScript);
  s.Field("oldWaterLevel", &changewaterleve::oldWaterLevel).Unit("metres");
}
KC_COMPONENT(changewaterleve);

void changewaterleve::OnTriggerEnter(Collider& other) {
  if (!other.entity().CompareTag(water::kLevelTag)) return;
  // The tagged collider may sit on a child object, so the script is looked up on the root.
  auto* script = other.entity().Root().GetComponent<FloatObjectScript>();
  if (!script) return;
  objScript = script;
  // Read before the write below, which would otherwise destroy the car's own level.
  oldWaterLevel = script->waterLevel;
  script->waterLevel = newWaterLevel;
}

void changewaterleve::OnTriggerExit(Collider& other) {
  if (!other.entity().CompareTag(water::kLevelTag)) return;
  if (FloatObjectScript* script = objScript.get()) script->waterLevel = oldWaterLevel;
}

}  // namespace kc
