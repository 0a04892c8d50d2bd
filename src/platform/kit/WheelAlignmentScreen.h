// The garage kit's wheel-alignment screen: ride height, camber, track (how far the wheels
// sit out) and wheel size for the car handed over by the catalogue, each within that car's
// limits, shown at once on the garage car (the body comes down over its wheels, the
// wheels lean, move out and grow, and never reach through their arches). SAVE stores the
// setting per car under the kit's keys; the driving car is fitted with it
// (WorkshopCarLoader). Leaving without saving puts the stored setting back on the car.
#pragma once

#include <vector>

#include "platform/core/Types.h"
#include "platform/kit/Workshop.h"
#include "platform/kit/WorkshopScreen.h"

namespace kc {

class Slider;

struct AlignedCar {
  EntityRef Root;               // the garage car
  std::vector<EntityRef> Wheels;  // its wheel pivots (children of Root)
  AlignmentLimits Limits;

  static void Describe(Schema<AlignedCar>& s);
};

class WheelAlignmentScreen : public WorkshopScreen {
 public:
  std::vector<AlignedCar> Cars;  // by car index
  Ref<Slider> RideHeightSlider, CamberSlider, TrackSlider, WheelSizeSlider;
  Ref<Text> RideHeightText, CamberText, TrackText, WheelSizeText;

  static void Describe(Schema<WheelAlignmentScreen>& s);
  void Start() override;

  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
  // The sliders: shown on the garage car at once, stored by Save.
  void SetRideHeight(float metres);
  void SetCamber(float degrees);
  void SetTrack(float metres);
  void SetWheelSize(float scale);
  void Save();
  // Back to the stock setting (shown; stored by Save).
  void ResetToStock();
  // Leaving: the garage car shows the stored setting again.
  void Discard();
  void Refresh();

  const Alignment& shown() const { return shown_; }

 private:
  struct Base {
    Vec3 root{0};
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
    bool taken = false;
  };
  const AlignedCar* car() const;
  void Set(int item, float value);
  void ShowOn(int car, const Alignment& a);
  void TakeBase(int car);

  Alignment shown_;
  std::vector<Base> bases_;
};

}  // namespace kc
