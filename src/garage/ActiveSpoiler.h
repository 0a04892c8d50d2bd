// Raises and lowers an air-brake spoiler by the triggers "RearOpen" and "RearClose" of
// the animator on its own object.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class ActiveSpoiler : public Component {
 public:
  static void Describe(Schema<ActiveSpoiler>& s);
  void Start() override;
  void Active();
  void Deactive();

 private:
  Animator* animator();
  Ref<Animator> animator_;
};

}  // namespace kc
