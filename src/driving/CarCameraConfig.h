// On each car template: the car brings its own chase-camera height. When the car starts
// it takes the camera tagged "MainCamera" and sets the height of its chase camera.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CarCameraConfig : public Component {
 public:
  float CarCameraHeight = 0;  // metres above the car, set on the template
  EntityRef CarCamera;        // found at start

  static void Describe(Schema<CarCameraConfig>& s);
  void Start() override;
};

}  // namespace kc
