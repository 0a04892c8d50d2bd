// The garage kit's decal-painter screen. For now it only keeps the car it was handed.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DecalPainterScreen : public Component {
 public:
  int CarSelected = 0;  // car index the screen works on

  static void Describe(Schema<DecalPainterScreen>& s);
  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
};

}  // namespace kc
