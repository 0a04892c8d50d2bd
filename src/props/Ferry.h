// The ferry between the old map and the new map. The ship's crossing is an animation of
// the ship object with two bools, "anim1" (towards the new map) and "anim2" (towards the
// old map). A car that drives onto the deck (a trigger volume of the ship; the car's
// collider objects are tagged "Player") rides along as a child of the ship and is asked
// whether to travel; the crossing is filmed by the ship camera while the HUD is hidden.
// The ship can also be called empty. The call buttons and pier barriers show the side the
// ship lies at (Check). The animation raises TransportFinished at the end of a crossing.
//
// A car fixed or repaired away during a crossing ends the ship camera's view at once
// (driving cameras and HUD back; the ship sails on); so does the ship being deactivated.
// Scene set-up: the deck's trigger volume is a collider on the ship object itself (the
// one carrying Ferry). The ship is moved by its animation, not by physics: its deck
// colliders are static (no body), so a car on it is carried along with its parent.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Ferry : public Component {
 public:
  Ref<Animator> ShipAnim;  // bools "anim1", "anim2"
  EntityRef QuestionPanel;
  EntityRef CallShipToNew;
  EntityRef CallShipToOld;
  EntityRef OldMoloBarrier;
  EntityRef NewMoloBarrier;
  bool anim1 = false;  // the next crossing goes towards the new map
  bool anim2 = false;  // the next crossing goes towards the old map
  EntityRef CarCamera;
  EntityRef ShipCamera;
  EntityRef SkyCamera;
  EntityRef WorldSkyCamera;
  EntityRef UI;  // carries the HUD fader
  EntityRef Canvas;
  EntityRef ShipTravelUI;

  static void Describe(Schema<Ferry>& s);
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Check();
  void Transport();
  void ToNewMap();
  void ToOldMap();
  void JustShipToNewMap();
  void JustShipToOldMap();
  void TransportFinished();
  void DisableOldBarrier();
  void DisableNewBarrier();
  void ActiveOldBarrier();
  void ActiveNewBarrier();

  // A crossing with a car is being filmed (cameras switched, HUD hidden).
  bool inCutscene() const { return cutscene_; }
  // The car that boarded last and has not driven off.
  Entity* rider() const { return rider_.get(); }

 private:
  void Cross(bool towardsNew);
  void SetShipBools(bool towardsNew, bool towardsOld);
  void RestoreDrivingView();

  EntityRef rider_;
  EntityRef crossingRider_;  // the car aboard when the crossing began
  bool hadRider_ = false;
  bool cutscene_ = false;
};

}  // namespace kc
