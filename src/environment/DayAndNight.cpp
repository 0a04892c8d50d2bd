/*
 * Drives the sky by enabling, freezing and repositioning two animators instead of computing a
 * time. Start waits out a delay and then enables the sky animator, while Day and Night enable it
 * at once and switch lamps and window glow. The skip and resume operations go through Hold and do
 * not call Day or Night, so lamps, windows and isNight stay as they are.
 */
#include "environment/DayAndNight.h"

#include "environment/DayClock.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace kc {

namespace {
constexpr float kStartAfter = 300;       // seconds of game time
constexpr float kNightPosition = 0.55f;  // normalised time of the night in both animations
}  // namespace

void DayAndNight::Describe(Schema<DayAndNight>& s) {
  s.Field("HouseWindows", &DayAndNight::HouseWindows);
  s.Field("WeatherManager", &DayAndNight::WeatherManager);
  s.Field("DayNightIndicator", &DayAndNight::DayNightIndicator);
  s.Field("LampsLightsStatic", &DayAndNight::LampsLightsStatic);
  s.Field("isNight", &DayAndNight::isNight);
  s.Op("Day", &DayAndNight::Day);
  s.Op("Night", &DayAndNight::Night);
  s.Op("SkipToDay", &DayAndNight::SkipToDay);
  s.Op("SkipToNight", &DayAndNight::SkipToNight);
  s.Op("ResumeDayNight", &DayAndNight::ResumeDayNight);
}
KC_COMPONENT(DayAndNight);

void DayAndNight::Start() { StartRoutine(EnableLater()); }

Routine DayAndNight::EnableLater() {
  co_await WaitSeconds(kStartAfter);
  if (Animator* a = WeatherManager.get()) a->SetEnabled(true);
  world().log().Info("WeatherManager Animator enabled after 5 minutes.");
}

void DayAndNight::Day() {
  if (HouseWindows) dayclock::SetEmission(*HouseWindows, false);
  if (Animator* a = WeatherManager.get()) a->SetEnabled(true);
  isNight = false;
  for (const EntityRef& lamp : LampsLightsStatic)
    if (Entity* e = lamp.get()) e->SetActive(false);
}

void DayAndNight::Night() {
  if (HouseWindows) dayclock::SetEmission(*HouseWindows, true);
  if (Animator* a = WeatherManager.get()) a->SetEnabled(true);
  for (const EntityRef& lamp : LampsLightsStatic)
    if (Entity* e = lamp.get()) e->SetActive(true);
  isNight = true;
}

// Both animators get the same speed and position, which keeps the indicator in step with the sky.
// Speed 0 freezes them at that point, speed 1 lets them run on from it.
void DayAndNight::Hold(float normalizedTime, float speed) {
  if (Animator* a = WeatherManager.get()) {
    a->speed = speed;
    a->Play("Rotate", 0, normalizedTime);
  }
  if (Animator* a = DayNightIndicator.get()) {
    a->speed = speed;
    a->Play("DayNightIndicatorPostion", 0, normalizedTime);
  }
}

void DayAndNight::SkipToDay() { Hold(0, 0); }
void DayAndNight::SkipToNight() { Hold(kNightPosition, 0); }

void DayAndNight::ResumeDayNight() {
  if (Animator* a = WeatherManager.get()) a->SetEnabled(true);
  // Running restarts from normalised time 1, not from the point where a skip froze the animation.
  Hold(1, 1);
}

}  // namespace kc
