// A gate that opens for anything in its zone: any body entering sets the animator bool
// "isopen", any body leaving clears it.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Open_Gate : public Component {
 public:
  Ref<Animator> animator;

  static void Describe(Schema<Open_Gate>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
