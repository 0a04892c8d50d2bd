// A turntable: turns its object about its vertical axis a fixed angle every frame.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CarContainerAnimation : public Component {
 public:
  float RotationIntensity = 0.5f;  // degrees per frame

  static void Describe(Schema<CarContainerAnimation>& s);
  void Update() override;
};

}  // namespace kc
