// Opacity and touchability for a whole branch of widgets: alpha multiplies the drawing of
// everything below; blocksRaycasts false lets touches pass through the branch (to what
// lies beneath); interactable false makes its controls refuse presses. Groups down a
// branch combine (alphas multiply, flags and), up to one that ignores its parents. A
// hidden group (alpha 0) that still blocks raycasts takes touches.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined effect of the enabled groups on this entity and its ancestors.
  static Effect EffectOn(const Entity& e);
  // Folds this group into the effect of its parents.
  Effect Apply(const Effect& parents) const;

  static void Describe(Schema<CanvasGroup>& s);
};

}  // namespace kc
