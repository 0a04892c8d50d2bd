// The photo camera: orbits the player's car under one finger (the mouse with its left
// button, on a desktop) and comes closer or goes away under two (Shift + the mouse
// pinches about the screen's centre). A swipe sets the turning speed, which is kept until
// orbiting is switched off; then the spin runs out smoothly. It runs on unscaled time, so
// it works while the game is paused. Velocities are degrees per frame.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class PhotoCamera : public Component {
 public:
  EntityRef CarTarget;            // what the camera orbits; found at start when unset
  bool EnableOrbiting = true;     // touch orbiting; toggled by StopRotate
  float xSpeed = 10;              // swipe gain for yaw
  float ySpeed = 10;              // swipe gain for pitch
  float orbitingSpeed = 1;        // automatic orbit speed
  float maxOrbitSpeedX = 5;       // degrees per frame
  float maxOrbitSpeedY = 5;       // degrees per frame
  float smoothTime = 2;           // damping rate of the spin once orbiting is off
  float yMinLimit = -20;          // degrees of pitch
  float yMaxLimit = 80;           // degrees of pitch
  float xMinLimit = -360;         // degrees of yaw
  float xMaxLimit = 360;          // degrees of yaw
  bool enableZooming = true;      // two-finger zoom
  float zoomSpeed = 1;            // pinch gain
  float distance = 5;             // metres from the target
  float distanceMin = 3;          // metres
  float distanceMax = 15;         // metres
  float xOffset = 0;              // world-space offset of the camera, metres
  float yOffset = 0;
  float zOffset = 0;
  bool enableAutomaticOrbiting = false;
  float rotationYAxis = 0;  // current yaw, degrees
  float rotationXAxis = 0;  // current pitch, degrees
  Quat rotation{1, 0, 0, 0};
  float velocityX = 0;  // degrees per frame
  float velocityY = 0;  // degrees per frame

  static void Describe(Schema<PhotoCamera>& s);
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

  void StopRotate();
  void ChangeXoffset(float val) { xOffset = val; }
  void ChangeYoffset(float val) { yOffset = val; }
  // Moves the camera along the world's z (the slider says "distance"; `distance` stays).
  void ChangeDistance(float val) { zOffset = val; }
};

}  // namespace kc
