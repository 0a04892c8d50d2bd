// A raycast filter for an interface element: it takes touches exactly while its object
// is active in the hierarchy.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiControl.h"

namespace kc {

class IgnoreUiRaycastWhenInactive : public Component, public UiRaycastFilter {
 public:
  static void Describe(Schema<IgnoreUiRaycastWhenInactive>& s);
  bool IsRaycastLocationValid(Vec2 screenPoint) const override;
};

}  // namespace kc
