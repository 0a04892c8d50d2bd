// Runs the animators and legacy animations of a World once a frame, after Update, routines
// and delayed calls (World::Frame step 4), on scaled game time: a time scale of 0 holds
// every pose. Components register themselves while enabled.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace kc {

class Animator;
class Animation;

class AnimatorSystem : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::Animation; }
  explicit AnimatorSystem(World& world) : world_(world) {}
  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  void OnAnimate() override;
  size_t animatorCount() const { return animators_.size(); }

 private:
  World& world_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace kc
