// Shows an object when the component starts.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Start_Activator : public Component {
 public:
  EntityRef ActiveThis;

  static void Describe(Schema<Start_Activator>& s);
  void Start() override;
};

}  // namespace kc
