/*
 * Hands the player's view and controls from the car to the drone and back. Launch places and
 * activates the drone, saves and removes the car's control, then swaps cameras and HUD; Land
 * reverses this using the saved state. The flying flag guards both, so repeated calls do nothing.
 * Update and OnDisable route their early endings through Land, which keeps the restoring steps in
 * one place.
 */
#include "props/DroneLauncher.h"

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/drone/DroneController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "props/CutsceneHud.h"
#include "props/PropZones.h"

namespace kc {

void DroneLauncher::Describe(Schema<DroneLauncher>& s) {
  s.Field("Drone", &DroneLauncher::Drone);
  s.Field("DroneView", &DroneLauncher::DroneView);
  s.Field("MainCamera", &DroneLauncher::MainCamera);
  s.Field("WorldSkyCamera", &DroneLauncher::WorldSkyCamera);
  s.Field("DroneUI", &DroneLauncher::DroneUI);
  s.Field("LaunchButton", &DroneLauncher::LaunchButton);
  s.Field("UI", &DroneLauncher::UI);
  s.Field("launchHeight", &DroneLauncher::launchHeight).Unit("metres");
  s.Field("flying", &DroneLauncher::flying);
  s.Op("Launch", &DroneLauncher::Launch);
  s.Op("Land", &DroneLauncher::Land);
  s.Op("Toggle", &DroneLauncher::Toggle);
}
KC_COMPONENT(DroneLauncher);

void DroneLauncher::Launch() {
  Entity* drone = Drone.get();
  Entity* car = world().FindWithTag(props::kPlayerTag);
  if (!drone || !car) {
    world().log().Info(std::string("DroneLauncher: ") +
                       (drone ? "no car to launch the drone from" : "no drone"));
    return;
  }
  if (flying) return;
  // The tagged object may be a child of the car, so the root is kept for the pose and the vehicle
  // controller.
  car_ = &car->Root();
  // Over the car, facing its way, still; the range is measured from here.
  const Transform& ct = car_->transform();
  // Dropping the height keeps the drone level on a slope: a forward of (0.6, 0.8, 0) becomes (0.6,
  // 0, 0) and then (1, 0, 0). A car pointing straight up leaves almost no length to normalize, so
  // the identity rotation is used.
  Vec3 ahead = ct.forward();
  ahead.y = 0;
  const Quat facing = glm::length(ahead) > 1e-4f ? LookRotation(glm::normalize(ahead)) : Quat(1, 0, 0, 0);
  // Set before activation, because DroneDistanceLimit records its launch point in OnEnable.
  drone->transform().SetPositionAndRotation(ct.position() + kUp * launchHeight, facing);
  drone->SetActive(true);
  if (Rigidbody* rb = drone->GetComponent<Rigidbody>()) {
    rb->Teleport(ct.position() + kUp * launchHeight, facing);
    // Clears speed left over from an earlier flight.
    rb->SetVelocity(Vec3(0));
  }
  if (DroneController* c = drone->GetComponent<DroneController>()) {
    c->ReleaseSticks();
    c->HoldHere();
  }
  flying = true;
  // The keys and sticks fly the drone now, not the car.
  if (VehicleController* vc = car_->GetComponent<VehicleController>()) {
    // Remembered because the car may already have been without control; Land gives back this value
    // rather than true.
    carHadControl_ = vc->canControl;
    vc->canControl = false;
  }
  props::SetShown(DroneView, true);
  if (Camera* cam = MainCamera.get()) cam->SetEnabled(false);
  props::SetShown(WorldSkyCamera, false);
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->DisableUIforHeli();
  props::SetShown(DroneUI, true);
  props::SetShown(LaunchButton, false);
}

void DroneLauncher::Land() {
  if (!flying) return;
  flying = false;
  if (Entity* car = car_.get())
    if (VehicleController* vc = car->GetComponent<VehicleController>()) vc->canControl = carHadControl_;
  car_ = EntityRef();
  if (Entity* drone = Drone.get()) {
    if (DroneController* c = drone->GetComponent<DroneController>()) c->ReleaseSticks();
    drone->SetActive(false);
  }
  props::SetShown(DroneView, false);
  if (Camera* cam = MainCamera.get()) cam->SetEnabled(true);
  props::SetShown(WorldSkyCamera, true);
  props::SetShown(DroneUI, false);
  props::SetShown(LaunchButton, true);
  if (CutsceneHud* hud = props::HudOf(UI, *this)) hud->Show();
}

void DroneLauncher::Toggle() {
  if (flying)
    Land();
  else
    Launch();
}

void DroneLauncher::Update() {
  // The car it took off from is gone (fixed or repaired away, the scene ends).
  if (flying && !car_.get()) {
    // Land then has no car to return control to, but still restores the cameras and HUD.
    world().log().Info("DroneLauncher: the car is gone; the drone lands");
    Land();
  }
}

// Does nothing unless the drone is in the air.
void DroneLauncher::OnDisable() { Land(); }

}  // namespace kc
