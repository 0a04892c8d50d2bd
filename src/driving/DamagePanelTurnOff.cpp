#include "platform/core/World.h"
#include "driving/DamagePanelTurnOff.h"
#include "platform/core/World.h"

#include "platform/core/World.h"
#include "platform/net/NetworkView.h"
#include "platform/core/World.h"

#include "platform/core/World.h"
namespace kc {
#include "platform/core/World.h"

#include "platform/core/World.h"
void DamagePanelTurnOff::Describe(Schema<DamagePanelTurnOff>& s) {
#include "platform/core/World.h"
  s.Field("DamagePanel", &DamagePanelTurnOff::DamagePanel);
#include "platform/core/World.h"
}
#include "platform/core/World.h"
KC_COMPONENT(DamagePanelTurnOff);
#include "platform/core/World.h"

#include "platform/core/World.h"
void DamagePanelTurnOff::Start() {
#include "platform/core/World.h"
  const NetworkView* view = entity().GetComponentInParent<NetworkView>();
#include "platform/core/World.h"
  Entity* panel = DamagePanel.get();
#include "platform/core/World.h"
  if (view && panel) panel->SetActive(view->IsMine());
#include "platform/core/World.h"
}
#include "platform/core/World.h"

#include "platform/core/World.h"
}  // namespace kc
