// How the cut-scenes (the towing helicopter, the ferry crossing) hide the driving HUD and
// bring it back. The HUD fader on the scene's "DriveCanvas" (the driving module's
// HoldToHide) implements it; the props find it with GetComponent<CutsceneHud>() on the
// object their `UI` field names.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace kc {

class CutsceneHud {
 public:
  virtual ~CutsceneHud() = default;
  // Both HUD layers hidden and untouchable at once, a running fade stopped.
  virtual void DisableUIforHeli() = 0;
  // Both layers shown and touchable again.
  virtual void Show() = 0;
};

namespace props {

// The fader on `ui`; null when the field is empty, and logged when the object named
// carries none (the cut-scene then runs with the HUD as it is).
inline CutsceneHud* HudOf(const EntityRef& ui, const Component& who) {
  Entity* e = ui.get();
  if (!e) return nullptr;
  CutsceneHud* hud = e->GetComponent<CutsceneHud>();
  if (!hud)
    who.world().log().Warning(who.typeName() + " on " + EntityPathOf(&who.entity()) + ": the UI object " +
                              EntityPathOf(e) + " has no HUD fader; the HUD stays as it is");
  return hud;
}

}  // namespace props
}  // namespace kc
