// Zooms the garage camera in while Z is held.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace kc {

class CameraZoom : public Component {
 public:
  Ref<Camera> Cam;  // taken at start from the own object
  float FOW = 45;   // target field of view, degrees

  static void Describe(Schema<CameraZoom>& s);
  void Start() override;
  void Update() override;
};

}  // namespace kc
