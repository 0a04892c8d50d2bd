#include "platform/vehicle/VehicleSceneManager.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInfoLabel.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

VehicleSceneManager::VehicleSceneManager(World& world) : world_(world) {}

VehicleController* VehicleSceneManager::activePlayerVehicle() const { return vehicle_.get(); }
ChaseCamera* VehicleSceneManager::activePlayerCamera() const { return camera_.get(); }
VehicleInfoLabel* VehicleSceneManager::infoLabel() const { return label_.get(); }

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController* vc, bool giveControl) {
  VehicleController* old = vehicle_.get();
  if (old && old != vc && giveControl) old->canControl = false;
  vehicle_ = vc;
  if (vc && giveControl) vc->canControl = true;
  if (ChaseCamera* cam = camera_.get(); cam && vc) cam->SetTarget(&vc->entity());
}

void VehicleSceneManager::SetControl(VehicleController* vc, bool on) {
  if (vc) vc->canControl = on;
}

void VehicleSceneManager::SetActiveCamera(ChaseCamera* cam) { camera_ = cam; }
void VehicleSceneManager::SetInfoLabel(VehicleInfoLabel* label) { label_ = label; }

void VehicleSceneManager::ShowInfo(const std::string& text) {
  if (VehicleInfoLabel* l = label_.get()) l->Show(text);
}

void VehicleSceneManager::ShowInfo(const std::string& text, float seconds) {
  if (VehicleInfoLabel* l = label_.get()) l->Show(text, seconds);
}

VehicleDriverInput VehicleSceneManager::ReadDriverInput() const {
  if (provider_) return provider_();
  Input* in = world_.FindSystem<Input>();
  if (!in) return {};
  // The keyboard: W/Up and S/Down, A/D and Left/Right (smoothed axes), Space.
  VehicleDriverInput d{in->GetAxis("Vertical"), in->GetAxis("Horizontal"), in->GetKey(KeyCode::Space)};
  // The game pad, when it is the chosen control type: the triggers' travel is throttle
  // and brake (the brake reverses once stopped, like S), the left stick steers, X or the
  // right shoulder holds the handbrake. A pad that went away reads as at rest.
  const GamepadState& pad = in->pad();
  if (pad.connected() && world_.System<VehicleSettings>().controlType() == VehicleSettings::kGamepad) {
    d.vertical = std::clamp(
        d.vertical + pad.GetAxis(PadAxis::RightTrigger) - pad.GetAxis(PadAxis::LeftTrigger), -1.0f, 1.0f);
    d.horizontal = std::clamp(d.horizontal + pad.GetAxis(PadAxis::LeftX), -1.0f, 1.0f);
    d.handbrake = d.handbrake || pad.GetButton(PadButton::X) || pad.GetButton(PadButton::RightShoulder);
  }
  return d;
}

void VehicleSceneManager::AddCamera(ChaseCamera* cam) {
  if (std::find(cameras_.begin(), cameras_.end(), cam) == cameras_.end()) cameras_.push_back(cam);
  if (!camera_.get()) camera_ = cam;
}

void VehicleSceneManager::RemoveCamera(ChaseCamera* cam) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), cam), cameras_.end());
  if (camera_.get() == cam) camera_ = cameras_.empty() ? nullptr : cameras_.front();
}

void VehicleSceneManager::OnLateSimulate() {
  float dt = world_.time().deltaTime;
  for (ChaseCamera* cam : std::vector<ChaseCamera*>(cameras_)) cam->Follow(dt);
}

}  // namespace kc
