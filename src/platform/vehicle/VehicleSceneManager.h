// The vehicle package's view of the running scene: which car the player drives, which
// chase camera follows it, where info messages go, and where the driver's input comes
// from. A car template registers itself when it starts, so whoever spawns it makes no
// call here; the online spawner registers the car it spawned and gives it control.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace kc {

class ChaseCamera;
class VehicleController;
class VehicleInfoLabel;

// The driver's controls as axes: vertical -1..1 (W/Up +, S/Down -), horizontal -1..1
// (D/Right +), handbrake (Space).
struct VehicleDriverInput {
  float vertical = 0;
  float horizontal = 0;
  bool handbrake = false;
};

class VehicleSceneManager : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::Vehicles; }
  explicit VehicleSceneManager(World& world);

  VehicleController* activePlayerVehicle() const;
  ChaseCamera* activePlayerCamera() const;
  VehicleInfoLabel* infoLabel() const;

  // Makes vc the player's vehicle (the camera follows it); with control, the player
  // drives it and the previous player vehicle loses control.
  void RegisterPlayerVehicle(VehicleController* vc, bool giveControl = true);
  void SetControl(VehicleController* vc, bool on);
  void SetActiveCamera(ChaseCamera* cam);
  void SetInfoLabel(VehicleInfoLabel* label);
  // Shows a message on the info label, if the scene has one.
  void ShowInfo(const std::string& text);
  void ShowInfo(const std::string& text, float seconds);

  // Read by the controlled vehicle every step; without one, the keyboard of the World's
  // input system, and its game pad when that is the chosen control type.
  void SetInputProvider(std::function<VehicleDriverInput()> provider) { provider_ = std::move(provider); }
  VehicleDriverInput ReadDriverInput() const;

  // Chase cameras move after every LateUpdate.
  void AddCamera(ChaseCamera* cam);
  void RemoveCamera(ChaseCamera* cam);
  void OnLateSimulate() override;

 private:
  World& world_;
  Ref<VehicleController> vehicle_;
  Ref<ChaseCamera> camera_;
  Ref<VehicleInfoLabel> label_;
  std::vector<ChaseCamera*> cameras_;
  std::function<VehicleDriverInput()> provider_;
};

}  // namespace kc
