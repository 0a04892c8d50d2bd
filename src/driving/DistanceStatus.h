// The service panel of the driving HUD: odometer, distance since the last service, oil
// level and cleanliness, rebuilt from the store every time the panel is shown; and the
// oil change (drain, then fill), whose routines run while the panel is shown.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace kc {

class Animator;
class Image;
class Material;
class Slider;
class Text;

class DistanceStatus : public Component {
 public:
  int CarIndex = 0;
  float CarTravel = 0;
  float CarService = 0;
  float ServiceInterval = 0;  // not read
  EntityRef CarHood;          // with the two-state animation driver (1 open, 2 closed)
  Ref<Text> Odometer;
  Ref<Text> Interval;
  Ref<Text> OdometerInService;
  Ref<Text> IntervalInService;
  EntityRef HoldInBtn;   // fill
  EntityRef HoldOutBtn;  // drain
  EntityRef ButtonDone;
  EntityRef OilCanvas;
  Ref<Slider> OilLevel;  // 0..1
  EntityRef NotificationOil;
  Ref<Animator> AnimOil;      // draining oil
  Ref<Animator> FillAnimOil;  // filling oil
  EntityRef NewOil;           // the new-oil bottle
  Ref<Image> OilImageColor;
  std::shared_ptr<Material> OilMaterial;
  std::shared_ptr<Material> CarDirtMaterial;
  float DirtValue = 0;
  int CarDirtStatus = 1;
  EntityRef Indicator0, Indicator1, Indicator2, Indicator3, Indicator4;  // cleanliness bars
  EntityRef DirtNotification;

  static void Describe(Schema<DistanceStatus>& s);
  void OnEnable() override;

  void DrainOil();
  void FillOil();
  void StopDrainAnimation();
  void EnableDrainBtn();
  void DisableDrainBtn();

 private:
  void Refresh();
  void SetOilColor(const Color& image, const Color& material);
  void SetHood(int state);
  Routine Drain();
  Routine Fill();
  RoutineHandle drain_, fill_;
};

}  // namespace kc
