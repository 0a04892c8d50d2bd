// The garage's relay of button and animation events: the panels of the rooms, the skip
// buttons, and the interior and exhaust views with doors and trunks opening. Sits on the
// object that carries the garage camera's animator.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class AcitveorDeacCall : public Component {
 public:
  EntityRef BodyShopActive;
  EntityRef BodyShopDeactive;
  EntityRef CarTuningGui;
  EntityRef ShopRoomActive;
  EntityRef ShopRoomDeactive;
  EntityRef MenuGui;
  EntityRef PaintShopActive;
  EntityRef PaintShopDeactive;
  EntityRef PaintTuningGui;
  EntityRef SkipButtons;
  EntityRef ServiceGui;
  EntityRef MainCamera;
  std::vector<EntityRef> InteriorCam;
  EntityRef ExhaustCam;
  std::vector<EntityRef> CarDoors;      // each with anim
  std::vector<EntityRef> CarTrunks;     // each with anim
  std::vector<EntityRef> CabrioTrunks;  // each with anima4

  static void Describe(Schema<AcitveorDeacCall>& s);

  void CarTuningGuiActive();
  void MenuGuiAcite();
  void PaintGui();
  void DestroySkip();
  void ActiveSkip();
  void CarServiceGui();
  void BodyActive();
  void BodyDeactive();
  void ShopActive();
  void ShopDeactive();
  void PaintActive();
  void PaintDeactive();
  void ActiveInteriorCam();
  void DisableInteriorCam();
  void ActiveExhaustCam();
  void DisableExhaustCam();
  void OpenTrunk();
  void CloseTrunk();

 private:
  void SetOwnAnimator(bool on);
};

}  // namespace kc
