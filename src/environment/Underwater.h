// On the camera: below the surface (its trigger inside the volume tagged "Water") the
// screen shows the underwater filter and the underwater sound plays. With the
// post-processing option off ("PostSet" 0) the effect is switched on only while under
// water; with it on (1) only its settings change.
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
  std::shared_ptr<PostProcessProfile> Filter1;           // the normal settings
  std::shared_ptr<PostProcessProfile> UnderwaterFilter;  // the underwater settings
  Ref<AudioSource> zvuk;                                 // the underwater sound
  int PostProcessorIndex = 0;                            // the stored "PostSet" option

  static void Describe(Schema<Underwater>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
