// Shows one object of a list, drawn at random each time the component is enabled; the
// one shown before is hidden first (the draw may pick it again).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class RandomActivaotr : public Component {
 public:
  std::vector<EntityRef> ObjectsList;
  int currentIndex = 0;

  static void Describe(Schema<RandomActivaotr>& s);
  void OnEnable() override;
};

}  // namespace kc
