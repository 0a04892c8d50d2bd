// Where the helicopter may not be called: while a collider whose own object is tagged
// "Player" is inside, the notice `RestrictedFly` shows and the button on `HeliButton`
// cannot be pressed; leaving hides the notice and frees the button.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class NoFlyZone : public Component {
 public:
  EntityRef RestrictedFly;  // the notice
  EntityRef HeliButton;     // the object with the helicopter button

  static void Describe(Schema<NoFlyZone>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Restrict(bool on);
};

}  // namespace kc
