/*
 * Hands this car's camera height to the scene's chase camera once, at start; if the tagged object
 * has no ChaseCamera, no height is set.
 */
#include "driving/CarCameraConfig.h"

#include "platform/core/World.h"
#include "platform/vehicle/ChaseCamera.h"

namespace kc {

void CarCameraConfig::Describe(Schema<CarCameraConfig>& s) {
  s.Field("CarCameraHeight", &CarCameraConfig::CarCameraHeight).Unit("metres");
  s.Field("CarCamera", &CarCameraConfig::CarCamera);
}
KC_COMPONENT(CarCameraConfig);

void CarCameraConfig::Start() {
  CarCamera = world().FindWithTag("MainCamera");
  if (Entity* cam = CarCamera.get())
    if (ChaseCamera* chase = cam->GetComponent<ChaseCamera>()) chase->SetHeight(CarCameraHeight);
}

}  // namespace kc
