// A free fly camera for keyboard and mouse: the mouse turns it (yaw, then pitch about its
// own left axis, pitch within +-90 degrees), W/S and A/D (or the arrows) fly it along its
// forward and right, Q and E climb and sink. Shift flies fast, Ctrl slow (Shift wins when
// both are held). F switches it off and on.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Kestrava_CameraMove : public Component {
 public:
  float cameraSensitivity = 90;  // degrees per second per unit of mouse axis
  float climbSpeed = 4;          // metres per second
  float normalMoveSpeed = 10;    // metres per second
  float slowMoveFactor = 0.25f;
  float fastMoveFactor = 3;
  bool showCursor = true;  // a free, visible cursor; else locked and hidden
  float rotationX = 0;     // yaw, degrees
  float rotationY = 0;     // pitch, degrees
  bool isActive = true;

  static void Describe(Schema<Kestrava_CameraMove>& s);
  void Start() override;
  void Update() override;
};

}  // namespace kc
