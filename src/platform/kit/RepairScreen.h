// The garage kit's repair screen: the condition the driving car keeps for the car handed
// over by the catalogue (odometer, oil, dirt, and the check-engine state that a long
// overdue service brings), read from the same keys the odometer, dirt and service panel
// write, and what the workshop sells against it: a wash (dirt to 0), an oil service (the
// distance since the last service to 0, as a refill at the service panel does) and a full
// repair (both, for less than the two apart). A job the car does not need is not sold.
//
// Distances are the odometer's own measure (the squared displacement per frame); shown as
// the driving HUD shows them, times 0.0018.
#pragma once

#include <vector>

#include "platform/kit/WorkshopScreen.h"

namespace kc {

class Slider;
class Material;

class RepairScreen : public WorkshopScreen {
 public:
  int WashPrice = 150;
  int OilPrice = 400;
  int RepairPrice = 450;  // wash and oil together
  std::vector<std::shared_ptr<Material>> DirtMaterials;  // each car's body material ("_Blend" is its dirt)
  Ref<Text> OdometerText, ServiceText, OilText, DirtText, EngineText, DamageText;
  Ref<Slider> OilBar, DirtBar;
  Ref<Text> WashPriceText, OilPriceText, RepairPriceText;

  static void Describe(Schema<RepairScreen>& s);
  void Start() override;

  void SetCarSelected(int car);
  void Wash();
  void OilService();
  void FullRepair();
  void Refresh();

  // The oil level the service panel shows for that service distance (1 fresh .. 0.3).
  static float OilLevel(float serviced);
  // "000 000.0" and "00 000.0", as the driving HUD writes them.
  static std::string OdometerLabel(float stored);
  static std::string IntervalLabel(float stored);

 private:
  float Stored(std::string_view word);
  bool NeedsWash();
  bool NeedsOil();
  void CleanGarageCar();
  void Sell(bool wash, bool oil);
};

}  // namespace kc
