// The big map: the map button flies the map-camera rig from above the car up to a high
// point over the map and back. While it is open the HUD is hidden, the driving camera is
// off and the road traffic stops; the flight runs on real (unscaled) time, so it also
// works while the game is paused. Camera masks change with the height: only the map
// layer on the way up, the map and its icons at the top, the world layers again from
// about 448 units above the car on the way down.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Camera;
class HoldToHide;

class MaxMapCameraLocation : public Component {
 public:
  EntityRef TopHeight;          // the high point the rig flies to
  EntityRef CarTarget;          // the car to come back to (taken on opening)
  EntityRef HereIsPlayerMaBoi;  // carries the zone grid, whose player is the car
  Ref<HoldToHide> UI;
  EntityRef MapUICanvas;  // the map's own controls
  EntityRef MaxiIconUI;   // icons shown at the top
  Ref<Camera> MapCamera;  // child of the rig
  Ref<Camera> MainCamera;
  Ref<Camera> SkyCameraMainCamera;
  EntityRef Clouds;         // shown during the flight
  Vec3 velocity{0, 0, 0};   // smoothing state
  Vec3 CarOffset{0, 5, 0};  // rig position above the car
  Vec3 Diff{0, 0, 0};       // last offset to the top point
  Vec3 Diff1{0, 0, 0};      // last offset to the point above the car
  float smoothTime = 0.3f;  // seconds
  bool isActive = false;    // flying up or at the top
  bool isCalled = false;    // the map mode is on

  static void Describe(Schema<MaxMapCameraLocation>& s);
  void Update() override;

  void ActiveMAxiMap();
  void DisableMaxiMap();
  void DiffCameraLarger1();
  void DiffCameraSmaller1();
  void NearToCar();
  void BackToNormal();

 private:
  Vec3 ReturnPoint() const;
  void SetMapMask(int which);
  void SetPanZoom(bool on);
  void SetTraffic(bool on);
  Vec3 fallbackReturn_{0, 0, 0};  // where to come back to when no car was found
  bool masksBuilt_ = false;
  int masks_[3] = {0, 0, 0};
};

}  // namespace kc
