/*
 * Polls the held keys on every Update and moves or turns the object straight through its
 * transform. Amounts are not scaled by frame time, so the real speed follows the frame rate.
 */
#include "garage/CarController.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void CarController::Describe(Schema<CarController>& s) {
  s.Field("CarMaxSpeed", &CarController::CarMaxSpeed).Unit("metres per frame");
  s.Field("CarTorque", &CarController::CarTorque);
  s.Field("CarBrakeTorque", &CarController::CarBrakeTorque).Unit("degrees per frame");
  s.Field("TuningSpeed", &CarController::TuningSpeed).Unit("metres per frame");
  s.Field("TuningTorque", &CarController::TuningTorque);
  s.Field("TuningBrake", &CarController::TuningBrake).Unit("degrees per frame");
}
KC_COMPONENT(CarController);

void CarController::Update() {
  const Input& in = world().System<Input>();
  // The tuning value is an addition, not a factor: 0 leaves the car's own speed, here 0.1,
  // unchanged.
  const float move = TuningSpeed + CarMaxSpeed;
  const float turn = TuningBrake + CarBrakeTorque;
  Transform& t = transform();
  // Forward is negative z. The keys are tested independently, so W with S cancels out.
  if (in.GetKey(KeyCode::W)) t.Translate(Vec3(0, 0, -move));
  if (in.GetKey(KeyCode::S)) t.Translate(Vec3(0, 0, move));
  if (in.GetKey(KeyCode::A)) t.Rotate(Vec3(0, -turn, 0));
  if (in.GetKey(KeyCode::D)) t.Rotate(Vec3(0, turn, 0));
}

}  // namespace kc
