// A street lamp that a car can knock out: when an object tagged "Player" hits it, the
// lamp's `Lights` object is destroyed and the lamp stays dark.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class LampsDisableLight : public Component {
 public:
  EntityRef Lights;

  static void Describe(Schema<LampsDisableLight>& s);
  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace kc
