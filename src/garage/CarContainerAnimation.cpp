/*
 * Turns the object by a fixed step on every Update, unscaled by frame time, so at 0.5 a full turn
 * takes 720 frames.
 */
#include "garage/CarContainerAnimation.h"

namespace kc {

void CarContainerAnimation::Describe(Schema<CarContainerAnimation>& s) {
  s.Field("RotationIntensity", &CarContainerAnimation::RotationIntensity).Unit("degrees per frame");
}
KC_COMPONENT(CarContainerAnimation);

void CarContainerAnimation::Update() { transform().Rotate(Vec3(0, RotationIntensity, 0)); }

}  // namespace kc
