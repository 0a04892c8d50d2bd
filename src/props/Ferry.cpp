/*
 * Runs the ferry as a small state machine around an animated ship. Trigger entry and exit attach a
 * car to the ship and detach it; Transport picks a direction from anim1 and anim2, and Cross
 * starts the animation and the filmed view. The JustShip calls start the same animation without
 * the camera change. TransportFinished closes both kinds of trip, while Update and OnDisable can
 * end the filmed view early through RestoreDrivingView.
 */
#include "props/Ferry.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "props/CutsceneHud.h"
#include "props/PropZones.h"

namespace kc {

void Ferry::Describe(Schema<Ferry>& s) {
  s.Field("ShipAnim", &Ferry::ShipAnim);
  s.Field("QuestionPanel", &Ferry::QuestionPanel);
  s.Field("CallShipToNew", &Ferry::CallShipToNew);
  s.Field("CallShipToOld", &Ferry::CallShipToOld);
  s.Field("OldMoloBarrier", &Ferry::OldMoloBarrier);
  s.Field("NewMoloBarrier", &Ferry::NewMoloBarrier);
  s.Field("anim1", &Ferry::anim1);
  s.Field("anim2", &Ferry::anim2);
  s.Field("CarCamera", &Ferry::CarCamera);
  s.Field("ShipCamera", &Ferry::ShipCamera);
  s.Field("SkyCamera", &Ferry::SkyCamera);
  s.Field("WorldSkyCamera", &Ferry::WorldSkyCamera);
  s.Field("UI", &Ferry::UI);
  s.Field("Canvas", &Ferry::Canvas);
  s.Field("ShipTravelUI", &Ferry::ShipTravelUI);
  s.Op("Check", &Ferry::Check);
  s.Op("Transport", &Ferry::Transport);
  s.Op("ToNewMap", &Ferry::ToNewMap);
  s.Op("ToOldMap", &Ferry::ToOldMap);
  s.Op("JustShipToNewMap", &Ferry::JustShipToNewMap);
  s.Op("JustShipToOldMap", &Ferry::JustShipToOldMap);
  s.Op("TransportFinished", &Ferry::TransportFinished);
  s.Op("DisableOldBarrier", &Ferry::DisableOldBarrier);
  s.Op("DisableNewBarrier", &Ferry::DisableNewBarrier);
  s.Op("ActiveOldBarrier", &Ferry::ActiveOldBarrier);
  s.Op("ActiveNewBarrier", &Ferry::ActiveNewBarrier);
}
KC_COMPONENT(Ferry);

// Brings the buttons and barrier in line with the scene's initial anim1.
void Ferry::Start() { Check(); }

void Ferry::Check() {
  // With anim1 set the ship lies at the old side, so it can be called to the new one and the old
  // barrier opens. Otherwise the new side is assumed, even if anim2 is false too. The opposite
  // barrier is left as it was.
  if (anim1) {
    props::SetShown(CallShipToOld, false);
    props::SetShown(CallShipToNew, true);
    props::SetShown(OldMoloBarrier, false);
  } else {
    props::SetShown(CallShipToOld, true);
    props::SetShown(CallShipToNew, false);
    props::SetShown(NewMoloBarrier, false);
  }
}

void Ferry::OnTriggerEnter(Collider& other) {
  if (!props::OwnTagged(other, props::kPlayerTag)) return;
  world().log().Info("Enter");
  Entity& car = other.entity().Root();
  // Once a car is a child of the ship, its root can be the ship itself. A second collider of that
  // car must then neither parent the ship to itself nor replace the rider.
  if (&car != &entity()) {
    car.transform().SetParent(&transform());
    rider_ = &car;
  }
  props::SetShown(QuestionPanel, true);
}

void Ferry::OnTriggerExit(Collider& other) {
  if (!props::OwnTagged(other, props::kPlayerTag)) return;
  world().log().Info("Exit");
  props::SetShown(QuestionPanel, false);
  // The car the collider belongs to; the root's tree when the collider is not on a car.
  VehicleController* vehicle = other.entity().GetComponentInParent<VehicleController>();
  if (!vehicle) vehicle = other.entity().Root().GetComponentInChildren<VehicleController>(true);
  if (!vehicle) return;
  // The vehicle's object is detached, not the root, which may be the ship while the car is aboard.
  Entity& car = vehicle->entity();
  car.transform().SetParent(nullptr);
  // Another car driving off must not clear the one that boarded last.
  if (rider_.get() == &car) rider_ = nullptr;
}

// anim1 wins if both are set; with neither set nothing happens.
void Ferry::Transport() {
  if (anim1)
    ToNewMap();
  else if (anim2)
    ToOldMap();
}

void Ferry::SetShipBools(bool towardsNew, bool towardsOld) {
  if (Animator* a = ShipAnim.get()) {
    a->SetBool("anim1", towardsNew);
    a->SetBool("anim2", towardsOld);
  }
}

void Ferry::Cross(bool towardsNew) {
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->DisableUIforHeli();
  SetShipBools(towardsNew, !towardsNew);
  props::SetShown(Canvas, true);
  props::SetShown(ShipCamera, true);
  props::SetShown(SkyCamera, true);
  props::SetShown(CarCamera, false);
  props::SetShown(WorldSkyCamera, false);
  cutscene_ = true;
  // A separate copy, because rider_ can change through the deck trigger while the crossing runs.
  crossingRider_ = rider_;
  // Tells a car that has vanished from a crossing begun without one: crossingRider_ yields null in
  // both cases, and Update must react to the first alone.
  hadRider_ = rider_.get() != nullptr;
}

void Ferry::ToNewMap() { Cross(true); }
void Ferry::ToOldMap() { Cross(false); }

// Leaves cameras, HUD and cutscene_ alone, so the early endings in Update and OnDisable do not
// apply to an empty trip.
void Ferry::JustShipToNewMap() {
  props::SetShown(CallShipToNew, false);
  props::SetShown(ShipTravelUI, true);
  SetShipBools(true, false);
}

void Ferry::JustShipToOldMap() {
  props::SetShown(CallShipToOld, false);
  SetShipBools(false, true);
  props::SetShown(ShipTravelUI, true);
}

void Ferry::RestoreDrivingView() {
  // Clearing the crossing state keeps Update from restoring the view again on the next frame. The
  // animator bools are not touched, so the ship keeps sailing.
  cutscene_ = false;
  crossingRider_ = nullptr;
  hadRider_ = false;
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->Show();
  props::SetShown(ShipCamera, false);
  props::SetShown(SkyCamera, false);
  props::SetShown(CarCamera, true);
  props::SetShown(WorldSkyCamera, true);
  props::SetShown(Canvas, false);
}

// Restores the view without testing cutscene_, so it serves filmed and empty trips alike.
void Ferry::TransportFinished() {
  Check();
  props::SetShown(ShipTravelUI, false);
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->Show();
  // Both directions are dropped, so the animator is no longer asked to cross.
  SetShipBools(false, false);
  props::SetShown(ShipCamera, false);
  props::SetShown(SkyCamera, false);
  props::SetShown(CarCamera, true);
  props::SetShown(WorldSkyCamera, true);
  props::SetShown(Canvas, false);
  anim1 = false;
  cutscene_ = false;
  crossingRider_ = nullptr;
  hadRider_ = false;
}

// The car that was filmed is gone (fixed or repaired elsewhere): nothing left to watch.
void Ferry::Update() {
  if (cutscene_ && hadRider_ && !crossingRider_.get()) RestoreDrivingView();
}

void Ferry::OnDisable() {
  // Outside a filmed crossing the cameras and HUD are not the ferry's to change.
  if (cutscene_) RestoreDrivingView();
}

void Ferry::DisableOldBarrier() { props::SetShown(OldMoloBarrier, false); }
void Ferry::DisableNewBarrier() { props::SetShown(NewMoloBarrier, false); }
void Ferry::ActiveOldBarrier() { props::SetShown(OldMoloBarrier, true); }
void Ferry::ActiveNewBarrier() { props::SetShown(NewMoloBarrier, true); }

}  // namespace kc
