// The garage's keyboard-moved model: W and S move it along its own forward axis, A and D
// turn it. Amounts are per frame.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CarController : public Component {
 public:
  float CarMaxSpeed = 0.1f;     // metres per frame
  float CarTorque = 0.1f;       // not used
  float CarBrakeTorque = 0.1f;  // degrees per frame
  float TuningSpeed = 0;
  float TuningTorque = 0;  // not used
  float TuningBrake = 0;

  static void Describe(Schema<CarController>& s);
  void Update() override;
};

}  // namespace kc
