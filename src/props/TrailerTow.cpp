/*
 * Finds trailers by scanning the world's TrailerHitch components instead of keeping references to
 * them. Watch calls Refresh in a loop, and Toggle makes the same choice as Refresh: a trailer
 * already towed by the car comes first, then the nearest free one in reach. Toggle ends with a
 * Refresh so that the button and label follow the press at once.
 */
#include "props/TrailerTow.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "props/PropZones.h"
#include "props/TrailerHitch.h"

namespace kc {

namespace {
constexpr float kWatchInterval = 0.25f;  // seconds between looks for trailers in reach
}

void TrailerTow::Describe(Schema<TrailerTow>& s) {
  s.Field("Button", &TrailerTow::Button);
  s.Field("Label", &TrailerTow::Label);
  s.Op("Toggle", &TrailerTow::Toggle);
  s.Op("Refresh", &TrailerTow::Refresh);
}
KC_COMPONENT(TrailerTow);

void TrailerTow::OnEnable() { StartRoutine(Watch()); }

Routine TrailerTow::Watch() {
  for (;;) {
    Refresh();
    co_await WaitSeconds(kWatchInterval);
  }
}

TrailerHitch* TrailerTow::Towing(Entity& car) const {
  for (TrailerHitch* h : world().FindObjectsOfType<TrailerHitch>())
    if (h->towedBy.get() == &car) return h;
  return nullptr;
}

TrailerHitch* TrailerTow::NearestInReach(Entity& car) const {
  TrailerHitch* best = nullptr;
  float bestGap = 0;
  for (TrailerHitch* h : world().FindObjectsOfType<TrailerHitch>()) {
    // A trailer that some car is pulling is passed over, so a press cannot take it from that car.
    if (h->towing()) continue;
    const float gap = h->GapTo(car);
    // Each trailer is judged by its own reach. With gaps of 2.0 and 1.5 and a reach of 2.5 for
    // both, the second wins; equal gaps keep the first found.
    if (gap <= h->reach && (!best || gap < bestGap)) best = h, bestGap = gap;
  }
  return best;
}

void TrailerTow::Refresh() {
  Entity* car = world().FindWithTag(props::kPlayerTag);
  // Without a car both values are false, which hides the button.
  const bool towing = car && Towing(*car);
  const bool canHook = car && !towing && NearestInReach(*car);
  props::SetShown(Button, towing || canHook);
  if (Text* t = Label.get()) t->text = towing ? "RELEASE" : "HITCH";
}

void TrailerTow::Toggle() {
  Entity* car = world().FindWithTag(props::kPlayerTag);
  if (!car) return;
  if (TrailerHitch* h = Towing(*car))
    h->Release();
  else if (TrailerHitch* near = NearestInReach(*car))
    near->HookTo(*car);
  else
    world().log().Info("TrailerTow: no trailer within reach");
  Refresh();
}

}  // namespace kc
