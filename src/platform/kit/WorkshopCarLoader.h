// On each driving car template: fits what the workshop stored for car `CarNumber` when
// the car is made, before its vehicle is built. The performance upgrades change the
// vehicle controller (torque and its peak, gearing, speed limit, brakes, springs and
// dampers, body roll, tyre grip) and the body's mass; the wheel alignment moves the
// controller's wheels (ride height, track, size) and leans them (camber). Everything is
// applied to the template's designed values once per car instance, so a fixed or repaired
// car (a fresh copy) gets it again and nothing adds up.
#pragma once

#include "platform/core/Component.h"
#include "platform/kit/Workshop.h"

namespace kc {

class WorkshopCarLoader : public Component {
 public:
  int CarNumber = 0;
  AlignmentLimits Limits;  // the same as the garage's alignment screen holds for this car

  static void Describe(Schema<WorkshopCarLoader>& s);
  void OnCreate() override;

  // What was fitted (for the console and tests).
  UpgradeLevels fittedLevels() const { return levels_; }
  Alignment fittedAlignment() const { return alignment_; }

 private:
  UpgradeLevels levels_{};
  Alignment alignment_;
};

}  // namespace kc
