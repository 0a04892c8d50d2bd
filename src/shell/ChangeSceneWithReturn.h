// Loads a scene when the Return key is pressed.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class ChangeSceneWithReturn : public Component {
 public:
  std::string scene;

  static void Describe(Schema<ChangeSceneWithReturn>& s);
  void Update() override;
};

}  // namespace kc
