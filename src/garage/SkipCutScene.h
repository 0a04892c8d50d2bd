// The skip buttons: jump a running camera or car move to its last pose.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class SkipCutScene : public Component {
 public:
  Ref<Animator> AnimCamera;
  std::vector<Ref<Animator>> CarAnim;

  static void Describe(Schema<SkipCutScene>& s);
  void SkipToBody();
  void SkipToShop();
  void SkipToPaint();
  void SkipToShop1();
  void SkipCarToBody();
  void SkipCarFromBody();
  void SkipCarToPaint();
  void SkipCarFromPaint();

 private:
  static void ToEnd(Animator* a, const std::string& state);
  void CarsToEnd(const std::string& state);
};

}  // namespace kc
