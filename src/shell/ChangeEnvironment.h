// Switches between environment variants of a scene: shows one object of the list, hides
// the others and puts the matching reflection in the scene's render settings.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Cubemap.h"

namespace kc {

class ChangeEnvironment : public Component {
 public:
  std::vector<EntityRef> environment;
  std::vector<std::shared_ptr<Cubemap>> Reflection;  // same length and order

  static void Describe(Schema<ChangeEnvironment>& s);
  // An index outside either list does nothing.
  void ChangeEnvironmentVoid(int i);
};

}  // namespace kc
