// A glass sound when a collider tagged "Glass" leaves its trigger.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AudioSource;

class GlassBreak : public Component {
 public:
  Ref<AudioSource> zvuk;

  static void Describe(Schema<GlassBreak>& s);
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
