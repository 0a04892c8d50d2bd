// The garage kit's performance-upgrade screen. For now it only keeps the car it was handed.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class PerformanceUpgradeScreen : public Component {
 public:
  int CarSelected = 0;  // car index the screen works on

  static void Describe(Schema<PerformanceUpgradeScreen>& s);
  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
};

}  // namespace kc
