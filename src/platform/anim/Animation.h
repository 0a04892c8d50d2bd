// The older, simpler animation player some props use: a list of clips played by name, one
// at a time, with no state machine. A clip that does not loop stops at its end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipApplier.h"
#include "platform/core/Component.h"

namespace kc {

class Animation : public Component {
 public:
  std::shared_ptr<AnimationClip> clip;  // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;  // play the default clip whenever the component is enabled
  float speed = 1;

  static void Describe(Schema<Animation>& s);
  void OnEnable() override;
  void OnDisable() override;

  // Plays the default clip, or the clip of that name, from its start. False (and a log
  // line) when there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  void PlayNamed(const std::string& name) { name.empty() ? Play() : Play(name); }
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(const std::string& name) const;
  const AnimationClip* current() const { return playing_; }
  float time() const { return time_; }

  // One frame; the AnimatorSystem calls it.
  void Animate(float scaledDelta);

 private:
  const AnimationClip* Find(const std::string& name) const;
  const AnimationClip* playing_ = nullptr;
  std::shared_ptr<AnimationClip> hold_;  // keeps the playing clip alive
  float time_ = 0;
  bool entering_ = false;
  ClipApplier applier_;
};

}  // namespace kc
