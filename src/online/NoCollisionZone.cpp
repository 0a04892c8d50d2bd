/*
 * Turns the car's trigger events into one of two remote calls, after matching the other object's
 * name. Both calls end in Switch, which sets the layer of the collision parts on each receiving
 * peer and the owner's Gui.
 */
#include "online/NoCollisionZone.h"

#include "online/NetCalls.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"

namespace kc {

namespace {
constexpr std::string_view kZoneName = "NoCollisionZone";
}

void NoCollisionZone::Describe(Schema<NoCollisionZone>& s) {
  s.Field("Gui", &NoCollisionZone::Gui);
  s.Field("CollisionParts", &NoCollisionZone::CollisionParts);
  s.Remote("Chsangeto20", &NoCollisionZone::Chsangeto20);
  s.Remote("Chsangeto11", &NoCollisionZone::Chsangeto11);
}
KC_COMPONENT(NoCollisionZone);

void NoCollisionZone::OnTriggerEnter(Collider& other) {
  // The name must match exactly, so other triggers on the map have no effect.
  if (other.entity().name() != kZoneName) return;
  netcalls::SendAll(*this, "Chsangeto20", RpcTarget::All, {}, [this] { Chsangeto20(); });
}

void NoCollisionZone::OnTriggerExit(Collider& other) {
  if (other.entity().name() != kZoneName) return;
  netcalls::SendAll(*this, "Chsangeto11", RpcTarget::All, {}, [this] { Chsangeto11(); });
}

void NoCollisionZone::Chsangeto20() { Switch(kThroughLayer, true); }

void NoCollisionZone::Chsangeto11() { Switch(kCarLayer, false); }

void NoCollisionZone::Switch(int layer, bool showGui) {
  // Sets a given layer instead of toggling, so receiving the same call several times leaves the
  // same result.
  for (const EntityRef& r : CollisionParts)
    if (Entity* e = r.get()) e->SetLayer(layer);
  const NetworkView* view = GetComponent<NetworkView>();
  // The layers above change on other peers' copies too, but Gui changes only on the owner's.
  if (view && view->IsMine())
    if (Entity* g = Gui.get()) g->SetActive(showGui);
}

}  // namespace kc
