/*
 * Combines the opacity and touch flags of the groups above a widget. EffectOn collects them from
 * the entity upwards, then folds them back down through Apply.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/Entity.h"

namespace kc {

CanvasGroup::Effect CanvasGroup::Apply(const Effect& parents) const {
  Effect own{std::clamp(alpha, 0.0f, 1.0f), interactable, blocksRaycasts};
  if (ignoreParentGroups) return own;
  return {parents.alpha * own.alpha, parents.interactable && own.interactable,
          parents.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Entity& e) {
  // Nearest groups first; stop at one that ignores its parents.
  std::vector<const CanvasGroup*> chain;
  for (const Entity* p = &e; p; p = p->parent()) {
    bool stop = false;
    for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
      // A disabled group is skipped entirely, so its ignoreParentGroups does not stop the climb
      // either.
      if (!g->enabled()) continue;
      chain.push_back(g);
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  Effect fx;
  // Runs from the outermost group inwards, since Apply expects its parents' result: alphas 0.5
  // above and 0.8 below give 0.4.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) fx = (*it)->Apply(fx);
  return fx;
}

void CanvasGroup::Describe(Schema<CanvasGroup>& s) {
  s.Field("alpha", &CanvasGroup::alpha);
  s.Field("interactable", &CanvasGroup::interactable);
  s.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  s.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

KC_COMPONENT(CanvasGroup);

}  // namespace kc
