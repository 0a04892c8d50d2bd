/*
 * Finds the paint shop by casting the given component first, then its neighbours on the same
 * object, passing over neighbours queued for destruction.
 */
#include "garage/PaintShopScreen.h"

#include "platform/core/Component.h"

namespace kc {

PaintShopScreen* PaintShopScreen::Of(const Component* any) {
  if (!any) return nullptr;
  if (auto* s = dynamic_cast<PaintShopScreen*>(const_cast<Component*>(any))) return s;
  for (const auto& c : any->entity().components())
    if (!c->destroyQueued())
      if (auto* s = dynamic_cast<PaintShopScreen*>(c.get())) return s;
  return nullptr;
}

}  // namespace kc
