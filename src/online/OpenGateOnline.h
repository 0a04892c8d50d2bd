// A gate of the map with its own network view: anything that enters its trigger opens it
// on every peer ("OpenGate"), anything that leaves closes it ("CloseGate"), through the
// animator's bool "isopen".
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class OpenGateOnline : public Component {
 public:
  Ref<Animator> animator;

  static void Describe(Schema<OpenGateOnline>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // ---- remote-callable ----
  void OpenGate();
  void CloseGate();
};

}  // namespace kc
