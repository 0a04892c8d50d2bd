// The windscreen wipers: each press toggles between wiping and standing still in the
// start pose of the wiping state.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class Wipers : public Component {
 public:
  Ref<Animator> animator;
  std::string animationName = "WindshiledAnim_Start";
  bool isPlaying = false;

  static void Describe(Schema<Wipers>& s);
  void StartWipers();
};

}  // namespace kc
