// On the camera: below the surface (its trigger inside the volume tagged "Water") the
// screen shows the underwater filter and the underwater sound plays. The effect is the
// camera's one post-processing effect, the options' own: with the post-processing option
// off ("PostSet" 0) it is switched on only while under water; with it on (1) only its
// settings change. On surfacing it gets back the settings it had when it went under
// (the filter the player chose), or `Filter1` when it had none.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace kc {

class AudioSource;
class Collider;
class PostProcessProfile;

class Underwater : public Component {
 public:
  EntityRef ObjPostProcess;                              // carries the post-processing effect
  std::shared_ptr<PostProcessProfile> Filter1;           // the settings without a remembered choice
  std::shared_ptr<PostProcessProfile> UnderwaterFilter;  // the underwater settings
  Ref<AudioSource> zvuk;                                 // the underwater sound
  int PostProcessorIndex = 0;                            // the stored "PostSet" option

  static void Describe(Schema<Underwater>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  std::shared_ptr<PostProcessProfile> surfaceProfile_;  // the effect's settings on going under
};

}  // namespace kc
