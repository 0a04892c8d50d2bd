// Pan and zoom of the big map's camera, which the map switches on while it is open: one
// finger (or the mouse with its left button) drags the camera over the map within
// [Left, Right] x [Bottom, Top] of world x and z, two fingers or the wheel change its
// field of view within [minFOV, maxFOV]. While it is on, multi-touch input is on.
#pragma once

#include "driving/MapPanZoom.h"
#include "platform/core/Component.h"

namespace kc {

class Camera;

class ZoomInZoomOut : public Component, public MapPanZoom {
 public:
  float panSpeed = 0.1f;   // world units per pixel of drag
  float zoomSpeed = 0.1f;  // degrees of field of view per pixel of pinch
  float minFOV = 25;       // degrees
  float maxFOV = 70;       // degrees
  float Left = -10;        // limits of the camera's world x
  float Right = 10;
  float Bottom = -10;      // limits of the camera's world z
  float Top = 10;
  Ref<kc::Camera> mainCamera;  // the camera on this object, taken at start

  static void Describe(Schema<ZoomInZoomOut>& s);
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Pan(Vec2 delta);
  void Zoom(float degrees);
};

}  // namespace kc
