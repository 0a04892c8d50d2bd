// What the two HUD faders (HoldToHide, HoldToHideMenu) share: one fade step and the
// group settings. A group that is not there counts as hidden and untouched.
#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace kc::hud {

inline constexpr float kFadeStep = 0.08f;     // alpha per step
inline constexpr float kFadeInterval = 0.1f;  // seconds between steps

inline bool Hidden(const Ref<CanvasGroup>& g) {
  CanvasGroup* c = g.get();
  return !c || c->alpha <= 0;
}
inline bool BothHidden(const Ref<CanvasGroup>& a, const Ref<CanvasGroup>& b) {
  return Hidden(a) && Hidden(b);
}
inline void Lower(const Ref<CanvasGroup>& g) {
  if (CanvasGroup* c = g.get()) c->alpha = c->alpha - kFadeStep > 0 ? c->alpha - kFadeStep : 0;
}
inline void SetAlpha(const Ref<CanvasGroup>& g, float a) {
  if (CanvasGroup* c = g.get()) c->alpha = a;
}
inline void SetTouchable(const Ref<CanvasGroup>& g, bool on) {
  if (CanvasGroup* c = g.get()) c->blocksRaycasts = on;
}

}  // namespace kc::hud
