// A button that loads a scene by name (restart the drive, back to the garage).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class RestartScene : public Component {
 public:
  std::string Scene;

  static void Describe(Schema<RestartScene>& s);
  void restart();
};

}  // namespace kc
