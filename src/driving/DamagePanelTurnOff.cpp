#include "driving/DamagePanelTurnOff.h"

#include "platform/core/World.h"
#include "platform/net/NetworkView.h"

namespace kc {

void DamagePanelTurnOff::Describe(Schema<DamagePanelTurnOff>& s) {
  s.Field("DamagePanel", &DamagePanelTurnOff::DamagePanel);
}
KC_COMPONENT(DamagePanelTurnOff);

// E: the nearest network view on the way up says whose car this is.
void DamagePanelTurnOff::Start() {
  const NetworkView* view = entity().GetComponentInParent<NetworkView>();
  Entity* panel = DamagePanel.get();
  if (view && panel) panel->SetActive(view->IsMine());
}

}  // namespace kc
