/*
 * When the object is created, destroys a list of objects on copies that this peer does not own.
 */
#include "online/IsMineDelete.h"

#include "platform/core/World.h"
#include "platform/net/NetworkView.h"

namespace kc {

void IsMineDelete::Describe(Schema<IsMineDelete>& s) {
  s.Field("pv", &IsMineDelete::pv);
  s.Field("gameObjectsToDelete", &IsMineDelete::gameObjectsToDelete);
}
KC_COMPONENT(IsMineDelete);

void IsMineDelete::OnCreate() {
  if (!pv) pv = GetComponent<NetworkView>();
  const NetworkView* view = pv.get();
  // Without a view, ownership cannot be told, so the objects are kept and a warning names the
  // entity.
  if (!view) {
    world().log().Warning("IsMineDelete on " + EntityPathOf(&entity()) +
                          " has no network view; nothing is removed");
    return;
  }
  if (view->IsMine()) return;
  for (const EntityRef& r : gameObjectsToDelete)
    if (Entity* e = r.get()) world().Destroy(e);
}

}  // namespace kc
