// The towing helicopter. The scene keeps it inactive; activating it starts a fetch: it
// appears beside the player's car, flies in, hooks the car on its rope (a hinge joint to
// the car's body), lifts it, jumps with it to the drop point nearest to itself, lets go
// and climbs away, and deactivates itself 40 m from the drop point. Meanwhile its own
// cameras film the operation (the four shots of `AnimCamHeli`) and the HUD is hidden.
// The helicopter's animation raises the jump (TeleportCar) and the release (Reactive)
// through HelperHelicopterAnimEvent.
//
// The helicopter flies by code: its body is kinematic. The hooked car goes with the jump
// at once, keeping its place under the rope.
//
// An interrupted fetch (the car fixed or repaired away, the helicopter deactivated, the
// scene left) puts the driving cameras and the HUD back and lets the car go.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Animator;
class Camera;
class HingeJoint;
class LineRenderer;
class Rigidbody;

class HelperHelicopter : public Component {
 public:
  EntityRef CarTarget;   // the car being fetched; after the release, the drop point
  EntityRef ConnectorA;  // rope end on the helicopter
  EntityRef ConnectorB;  // rope end on the car (its object named "ConnectorB")
  float DistanceToCar = 0;
  float time = 0.3f;           // seconds: smoothing while approaching and lifting
  float departuretime = 0.3f;  // seconds: smoothing while leaving
  Vec3 OffsetY{0, 1, 0};       // metres added each step while approaching
  Vec3 ArriveOffset{20, 20, 20};
  Vec3 flyOffsetY{0, 12, 0};  // metres added each step while the car hangs on the rope
  Vec3 AwayOffset{0, 12, 0};  // metres added each step while leaving
  Vec3 velocity{0, 0, 0};     // smoothing state
  EntityRef anchor;           // rope end on the car once hooked
  Ref<LineRenderer> lineRenderer;
  EntityRef CarCamera;
  EntityRef HeliCamera;
  EntityRef WorldSkyCamera;
  Ref<Camera> SkyCamera;
  Ref<Animator> AnimCamHeli;  // bools "anim1".."anim4": the camera shots
  bool anim1 = false, anim2 = false, anim3 = false, anim4 = false;
  bool isFound = false;              // the car has been taken to the drop point
  bool isDelivered = false;          // the car has been released
  EntityRef UI;                      // carries the HUD fader
  EntityRef SmokeParticle;           // rotor dust
  std::vector<EntityRef> SpawnList;  // the drop points
  EntityRef nearestspawn;

  static void Describe(Schema<HelperHelicopter>& s);
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void TeleportCar();
  void Reactive();
  void Disconnect();

  // The drop point of SpawnList nearest to the helicopter now (the earlier on a tie).
  Entity* NearestSpawn() const;
  // The fetch is under way and its cameras and hidden HUD are showing.
  bool inCutscene() const { return cutscene_; }

 private:
  void Move(const Vec3& offset, const Vec3& target, float smoothTime);
  void ShowShots();
  void SetShot(int k);
  void DrawRope();
  void SetRopeShown(bool shown);
  void RestoreDrivingView();
  void LetCarGo();
  void Abort(const char* why);
  void Hook(HingeJoint& j);
  HingeJoint* Joint() const;
  Rigidbody* CarBody() const;

  Ref<Rigidbody> carBody_;  // the fetched car's body
  bool frozen_ = false;     // the car's body was made kinematic here and not freed yet
  bool cutscene_ = false;
  bool ropeShown_ = false;
  bool stopping_ = false;  // the helicopter deactivates at its next step
};

}  // namespace kc
