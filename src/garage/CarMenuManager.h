// Switchboard of the garage car's interface: 3D labels, canvases, car-data and
// service panels, lights, pop-up headlights, exhaust flames and the car animations.
// Bound to buttons and animation events, and called by the tuning screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"

namespace kc {

class CarMenuManager : public Component {
 public:
  std::vector<EntityRef> Car3DGui;
  std::vector<EntityRef> CarCanvas;
  std::vector<EntityRef> CarCanvas2;
  std::vector<EntityRef> CarAnim;  // garage cars, each with anima5 and ButtonObjActivator
  std::vector<Ref<Button>> CarCanvasClose;
  std::vector<Ref<Button>> CarCanvasClose2;
  std::vector<EntityRef> CarSpecsPanel;
  std::vector<EntityRef> CarsServiceButton;
  std::vector<EntityRef> OilBottle;
  std::shared_ptr<Material> BrakeMaterial;  // the brake-disc glow
  std::vector<EntityRef> PopUpHeadLights;   // each with anim
  std::vector<EntityRef> CarExhaustFlames;  // each with an Animator

  static void Describe(Schema<CarMenuManager>& s);
  void Start() override;

  void Active();
  void Deactive();
  void ActiveCanvas();
  void DeactiveCanvas();
  void ActiveCanvas2();
  void DeactiveCanvas2();
  void UseButtonClose();
  void UseButtonClose2();
  void CarAnim1();
  void CarAnim2();
  void CarAnim3();
  void CarAnim4();
  void CarAnim5();
  void CarAnim6();
  void CarAnim7();
  void CarLightOn();
  void CarLightsOff();
  void ActiveCarSpecsPanel();
  void DeactiveCarSpecsPanel();
  void ActiveCarServiceButton();
  void DeactiveCarServiceButton();
  void DeactiveOilBottle();
  void Pop_Up();
  void Pop_Down();
  void ShowFlames();
  void HideFlames();

 private:
  void SelectCarState(int k);
  void SetFlames(bool on);
};

}  // namespace kc
