/*
 * Applies buoyancy, damping and engine drowning in the physics step. The trigger callbacks only
 * set or clear the in-water flag; FixedUpdate does the work while it is set, and the time afloat
 * and the band height carry over from step to step.
 */
#include "environment/FloatObjectScript.h"

#include <algorithm>

#include "environment/WaterTags.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

namespace {
constexpr float kDrownAfter = 5;     // seconds afloat
constexpr float kWidenAfter = 4.5f;  // seconds afloat
constexpr float kWidenRate = 5;      // metres of band per second afloat
// Also the floor for the upper limit below, because std::clamp needs its low bound not to exceed
// its high one.
constexpr float kLeastThreshold = 1;
}  // namespace

void FloatObjectScript::Describe(Schema<FloatObjectScript>& s) {
  s.Field("engineDamageText", &FloatObjectScript::engineDamageText);
  s.Field("waterLevel", &FloatObjectScript::waterLevel).Unit("metres");
  s.Field("floatThreshold", &FloatObjectScript::floatThreshold).Unit("metres");
  s.Field("maxFloatThreshold", &FloatObjectScript::maxFloatThreshold).Unit("metres");
  s.Field("waterDensity", &FloatObjectScript::waterDensity);
  s.Field("downForce", &FloatObjectScript::downForce).Unit("per unit of mass");
  s.Field("decreaseSpeed", &FloatObjectScript::decreaseSpeed);
  s.Field("forceFactor", &FloatObjectScript::forceFactor);
  s.Field("floatForce", &FloatObjectScript::floatForce).Unit("N");
  s.Field("timeEngineDamage", &FloatObjectScript::timeEngineDamage).Unit("seconds");
  s.Field("VoVode", &FloatObjectScript::VoVode);
}
KC_COMPONENT(FloatObjectScript);

void FloatObjectScript::OnTriggerEnter(Collider& other) {
  if (other.entity().name() == water::kWaterCollider) VoVode = true;
}

void FloatObjectScript::OnTriggerExit(Collider& other) {
  if (other.entity().name() == water::kWaterCollider) VoVode = false;
}

void FloatObjectScript::FixedUpdate() {
  if (!VoVode) return;
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) return;
  const float step = time().fixedDeltaTime;
  const Vec3 position = transform().position();
  // A band of no height lifts nothing.
  forceFactor = floatThreshold > 0 ? 1 - (position.y - waterLevel) / floatThreshold : 0.0f;
  // With a band of 2 and the water at 0, a height of 0.5 gives 0.75, a height of 2 gives 0, and
  // below the surface the factor exceeds 1. At 0 or less the time afloat restarts, but a widened
  // band stays widened.
  if (forceFactor <= 0) {
    if (Entity* text = engineDamageText.get()) text->SetActive(false);
    timeEngineDamage = 0;
    return;
  }
  const Vec3 velocity = body->GetVelocity();
  const Vec3 gravity = world().System<PhysicsWorld>().gravity();
  const float mass = body->mass;
  // Sinking at 2 m/s adds 2 * 0.125 = 0.25 to the factor, and rising lowers it. Both terms scale
  // with mass, so heavy and light cars accelerate alike.
  floatForce = -gravity * mass * (forceFactor - velocity.y * waterDensity) + Vec3(0, -downForce * mass, 0);
  body->AddForceAtPosition(floatForce, position);
  // Uses the velocity read before the force was added; the default 0.8 keeps a fifth of it each
  // step.
  body->SetVelocity(velocity - velocity * decreaseSpeed);

  timeEngineDamage += step;
  if (timeEngineDamage > kDrownAfter) {
    if (auto* car = GetComponent<VehicleController>()) car->KillEngine();
    if (Entity* text = engineDamageText.get()) text->SetActive(true);
    // Holding the timer at the limit makes the next step exceed it again, so the engine is killed
    // again on each step the car stays afloat.
    timeEngineDamage = kDrownAfter;
  } else if (!(timeEngineDamage > kWidenAfter)) {
    return;
  }
  // Reached only after 4.5 seconds afloat; a physics step of 0.02 s adds 0.1 m.
  floatThreshold = std::clamp(floatThreshold + step * kWidenRate, kLeastThreshold,
                              std::max(kLeastThreshold, maxFloatThreshold));
}

}  // namespace kc
