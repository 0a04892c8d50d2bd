// On the online car templates, whose HUD is part of the car: the damage panel shows only
// on the local player's own car. A car without a network view (single player) leaves the
// panel as the template has it.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DamagePanelTurnOff : public Component {
 public:
  EntityRef DamagePanel;

  static void Describe(Schema<DamagePanelTurnOff>& s);
  void Start() override;
};

}  // namespace kc
