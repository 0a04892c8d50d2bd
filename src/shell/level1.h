// An interface element that loads the scene of build index 1 when it is clicked.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class level1 : public Component {
 public:
  static void Describe(Schema<level1>& s);
  void OnPointerClick() override;
};

}  // namespace kc
