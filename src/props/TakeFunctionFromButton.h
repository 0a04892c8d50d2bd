// Presses other buttons from one place: each operation runs the click actions of every
// button of its list, in list order, as if each had been pressed (the car canvas's close
// buttons, mostly).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Button;

class TakeFunctionFromButton : public Component {
 public:
  std::vector<Ref<Button>> CarCanvasClose;
  std::vector<Ref<Button>> CarCanvasClose2;

  static void Describe(Schema<TakeFunctionFromButton>& s);
  void UseButtonClose();
  void UseButtonClose2();
};

}  // namespace kc
