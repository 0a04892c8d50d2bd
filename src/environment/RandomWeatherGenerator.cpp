/*
 * Keeps a three-entry forecast and runs two endless routines beside it. ChangeWeather applies the
 * first entry, moves the others up, draws a new last one and rebuilds the icons; Countdown drives
 * the timer text. They are linked by currentWeatherDuration, which a draw writes and both routines
 * read. SkipWeather stops both, does one such step itself and starts them again. The repeat limits
 * count entries as they are drawn, not as they are applied.
 */
#include "environment/RandomWeatherGenerator.h"

#include <cmath>

#include "environment/DayNightCycle.h"
#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {
constexpr int kClearRepeats = 3;  // at most three "Clear" in a row
constexpr int kRainRepeats = 2;   // two "Rain"; never two "Fog"
constexpr int kSlots = 3;
constexpr double kTimeSlack = 1e-6;  // seconds: sums of frame lengths miss a whole second by less
}  // namespace

void RandomWeatherGenerator::Describe(Schema<RandomWeatherGenerator>& s) {
  s.Field("DayNightScript", &RandomWeatherGenerator::DayNightScript);
  s.Field("timerText", &RandomWeatherGenerator::timerText);
  s.Field("defaultWeatherDuration", &RandomWeatherGenerator::defaultWeatherDuration).Unit("seconds");
  s.Field("fogWeatherDuration", &RandomWeatherGenerator::fogWeatherDuration).Unit("seconds");
  s.Field("clearChance", &RandomWeatherGenerator::clearChance);
  s.Field("normalChance", &RandomWeatherGenerator::normalChance);
  s.Field("rainChance", &RandomWeatherGenerator::rainChance);
  s.Field("fogChance", &RandomWeatherGenerator::fogChance);
  s.Field("clearIcon", &RandomWeatherGenerator::clearIcon);
  s.Field("normalIcon", &RandomWeatherGenerator::normalIcon);
  s.Field("rainIcon", &RandomWeatherGenerator::rainIcon);
  s.Field("fogIcon", &RandomWeatherGenerator::fogIcon);
  s.Field("forecastContainer", &RandomWeatherGenerator::forecastContainer);
  s.Field("ClearDayIndicator", &RandomWeatherGenerator::ClearDayIndicator);
  s.Field("NormalDayIndicator", &RandomWeatherGenerator::NormalDayIndicator);
  s.Field("RainDayIndicator", &RandomWeatherGenerator::RainDayIndicator);
  s.Field("FogDayIndicator", &RandomWeatherGenerator::FogDayIndicator);
  s.Field("forecastArray", &RandomWeatherGenerator::forecastArray);
  s.Field("spawnedIcons", &RandomWeatherGenerator::spawnedIcons);
  s.Field("lastWeatherType", &RandomWeatherGenerator::lastWeatherType);
  s.Field("repeatCount", &RandomWeatherGenerator::repeatCount);
  s.Field("currentWeatherDuration", &RandomWeatherGenerator::currentWeatherDuration).Unit("seconds");
  s.Field("countdownTime", &RandomWeatherGenerator::countdownTime).Unit("seconds");
  s.Op("SkipWeather", &RandomWeatherGenerator::SkipWeather);
  s.Op("ClearDay", &RandomWeatherGenerator::ClearDay);
  s.Op("NormalDay", &RandomWeatherGenerator::NormalDay);
  s.Op("RainyDay", &RandomWeatherGenerator::RainyDay);
  s.Op("FogDay", &RandomWeatherGenerator::FogDay);
  s.Op("UpdateTimerUI", &RandomWeatherGenerator::UpdateTimerUI);
}
KC_COMPONENT(RandomWeatherGenerator);

void RandomWeatherGenerator::Start() {
  forecastArray.assign(kSlots, "");
  // The entries are drawn in order, so the repeat limits already hold between the first three.
  for (std::string& entry : forecastArray) entry = GetNextWeather();
  RebuildIcons();
  // Each draw above left its own length in currentWeatherDuration; this puts the default length
  // back before the routines start.
  currentWeatherDuration = countdownTime = Usable(defaultWeatherDuration);
  StartRoutines();
}

// ---- the draw ---------------------------------------------------------------------------

std::string RandomWeatherGenerator::GetNextWeather() {
  std::string type;
  // A kind at its limit forces "Normal" without using the random generator. After three "Clear" in
  // a row repeatCount is 3, so the fourth entry is "Normal", which sets the count back to 1 and
  // makes "Clear" possible again. "Normal" itself has no limit.
  if ((lastWeatherType == "Clear" && repeatCount >= kClearRepeats) ||
      (lastWeatherType == "Rain" && repeatCount >= kRainRepeats) || lastWeatherType == "Fog") {
    type = "Normal";
  } else {
    // The weights need not add up to 1, because the draw runs up to their sum. With the defaults,
    // r below 0.4 is "Clear", below 0.75 "Normal", below 0.9 "Rain" and the rest "Fog"; 0.8 gives
    // "Rain".
    const float total = clearChance + normalChance + rainChance + fogChance;
    const float r = world().random().Range(0.0f, total);
    if (r < clearChance)
      type = "Clear";
    else if (r < clearChance + normalChance)
      type = "Normal";
    else if (r < clearChance + normalChance + rainChance)
      type = "Rain";
    else
      type = "Fog";
  }
  // There are two sets of names: the short type is what the repeat limits compare, and the entry
  // is what Apply and the icon choice look for.
  const std::string entry = type == "Clear"  ? "ClearDay"
                            : type == "Rain" ? "RainyDay"
                            : type == "Fog"  ? "FogDay"
                                             : "NormalDay";
  SetWeather(type, entry, type == "Fog" ? fogWeatherDuration : defaultWeatherDuration);
  return entry;
}

void RandomWeatherGenerator::SetWeather(const std::string& type, const std::string& entry, float duration) {
  (void)entry;
  // The count must be worked out before lastWeatherType is overwritten, or every entry would look
  // like a repeat.
  repeatCount = lastWeatherType == type ? repeatCount + 1 : 1;
  lastWeatherType = type;
  currentWeatherDuration = Usable(duration);
}

// Expects an entry name such as "FogDay", not the type "Fog"; other text gets the default length.
// The result is the raw field, so SkipWeather passes it through Usable.
float RandomWeatherGenerator::GetCurrentWeatherDuration(const std::string& methodName) const {
  return methodName == "FogDay" ? fogWeatherDuration : defaultWeatherDuration;
}

float RandomWeatherGenerator::Usable(float seconds) const {
  // Not-a-number already fails the first test; isfinite is there for infinity, which would never
  // count down to zero.
  return seconds > 0 && std::isfinite(seconds) ? seconds : 1.0f;
}

// ---- applying a weather -------------------------------------------------------------------

void RandomWeatherGenerator::Apply(const std::string& entry) {
  if (entry == "ClearDay")
    ClearDay();
  else if (entry == "NormalDay")
    NormalDay();
  else if (entry == "RainyDay")
    RainyDay();
  else if (entry == "FogDay")
    FogDay();
}

void RandomWeatherGenerator::ClearDay() {
  // In all four presets the cycle is optional: without one the indicators still change.
  if (DayNightCycle* c = DayNightScript.get()) c->ClearSkyDay();
  SetIndicators(true, false, false, false);
}
void RandomWeatherGenerator::NormalDay() {
  if (DayNightCycle* c = DayNightScript.get()) c->NormalDay();
  SetIndicators(false, true, false, false);
}
void RandomWeatherGenerator::RainyDay() {
  if (DayNightCycle* c = DayNightScript.get()) c->RainyDay();
  SetIndicators(false, false, true, false);
}
void RandomWeatherGenerator::FogDay() {
  if (DayNightCycle* c = DayNightScript.get()) c->FogDay();
  SetIndicators(false, false, false, true);
}

void RandomWeatherGenerator::SetIndicators(bool clear, bool normal, bool rain, bool fog) {
  if (Entity* e = ClearDayIndicator.get()) e->SetActive(clear);
  if (Entity* e = NormalDayIndicator.get()) e->SetActive(normal);
  if (Entity* e = RainDayIndicator.get()) e->SetActive(rain);
  if (Entity* e = FogDayIndicator.get()) e->SetActive(fog);
}

void RandomWeatherGenerator::ShiftAndDraw() {
  // forecastArray is a public field and may have another length by now, so it is brought to three
  // entries before being indexed. A forecast of Clear, Rain, Fog becomes Rain, Fog and a new draw,
  // and that draw also sets currentWeatherDuration.
  forecastArray.resize(kSlots);
  forecastArray[0] = forecastArray[1];
  forecastArray[1] = forecastArray[2];
  forecastArray[2] = GetNextWeather();
}

void RandomWeatherGenerator::RebuildIcons() {
  std::vector<Entity*> templates;
  for (int i = 0; i < kSlots && i < static_cast<int>(forecastArray.size()); ++i) {
    const std::string& entry = forecastArray[i];
    const EntityRef& icon = entry == "ClearDay"    ? clearIcon
                            : entry == "NormalDay" ? normalIcon
                            : entry == "RainyDay"  ? rainIcon
                                                   : fogIcon;
    // A missing icon is passed on as null rather than left out, so that the later entries keep
    // their own slots.
    templates.push_back(icon.get());
  }
  PlaceIcons(templates);
}

// The copies go into three equal slots of the container, the first entry leftmost.
void RandomWeatherGenerator::PlaceIcons(const std::vector<Entity*>& templates) {
  // The old copies go first, or each rebuild would add three more icons to the row. A copy that is
  // already gone is passed over.
  for (const EntityRef& icon : spawnedIcons)
    if (Entity* e = icon.get()) world().Destroy(e);
  spawnedIcons.clear();
  Entity* row = forecastContainer.get();
  for (int i = 0; i < kSlots && i < static_cast<int>(templates.size()); ++i) {
    Entity* original = templates[i];
    // Skipping leaves a gap in slot i; the other icons do not move up.
    if (!original || !row) continue;
    Entity* copy = world().Instantiate(*original, row);
    // The copy is switched on explicitly, so the template itself can stay inactive in the scene.
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<RectTransformUI>()) {
      // Slot 1 of 3 runs from 1/3 to 2/3 of the row's width, so a fixed-size icon there is
      // anchored at 1/2.
      const float lo = static_cast<float>(i) / kSlots, hi = static_cast<float>(i + 1) / kSlots;
      if (rect->anchorMin.x == rect->anchorMax.x) {
        rect->anchorMin.x = rect->anchorMax.x = (lo + hi) / 2;  // a fixed size, centred in its slot
      } else {
        rect->anchorMin.x = lo;  // stretched over its slot
        rect->anchorMax.x = hi;
      }
    }
    spawnedIcons.push_back(copy);
  }
}

// ---- the two routines ---------------------------------------------------------------------

void RandomWeatherGenerator::StartRoutines() {
  StartRoutine(Countdown());
  StartRoutine(ChangeWeather());
}

// Both routines wait for moments of real time counted from when they started, not for
// lengths from whenever a frame resumed them, so frames that end a little after a second
// do not make the countdown fall behind the changes.
detail::WaitAwaiter RandomWeatherGenerator::UntilReal(double due) const {
  // The condition is tested long after this function has returned, so it holds copies of the clock
  // pointer and the due time, not references to locals.
  const Time* clock = &world().time();
  return WaitUntil([clock, due] { return clock->realTime >= due - kTimeSlack; });
}

Routine RandomWeatherGenerator::Countdown() {
  // The due times stay on a fixed grid. Started at 10.0 and resumed late at 11.02, the routine
  // next waits for 12.0, not 12.02.
  double tick = time().realTime;
  for (;;) {
    // Usable gives a length above zero, so each round of the outer loop reaches the wait below; a
    // length of 0 would spin here without ever yielding. A length of 60 shows 01:00 down to 00:01
    // and then starts over, without showing 00:00.
    countdownTime = Usable(currentWeatherDuration);
    while (countdownTime > 0) {
      UpdateTimerUI(countdownTime);
      tick += 1;
      co_await UntilReal(tick);
      countdownTime -= 1;
    }
  }
}

// The weather applied in a pass lasts as long as the entry drawn in the same pass.
Routine RandomWeatherGenerator::ChangeWeather() {
  double due = time().realTime;
  for (;;) {
    // The forecast can be empty only before ShiftAndDraw, which restores three entries, so the
    // guard is needed here.
    Apply(forecastArray.empty() ? std::string() : forecastArray[0]);
    ShiftAndDraw();
    RebuildIcons();
    // Must follow ShiftAndDraw, whose draw sets the length read here. It is added to the previous
    // due time, not to the current time, so late frames do not add up.
    due += Usable(currentWeatherDuration);
    co_await UntilReal(due);
  }
}

void RandomWeatherGenerator::SkipWeather() {
  // The old routines must end before new ones start, or two countdowns would run side by side. The
  // new ones take their due times from the moment of the skip.
  StopAllRoutines();
  Apply(forecastArray.empty() ? std::string() : forecastArray[0]);
  ShiftAndDraw();
  RebuildIcons();
  // Replaces the length left by the newest draw with that of the entry now first in the forecast.
  // Indexing is valid because ShiftAndDraw has just made the array three long.
  currentWeatherDuration = countdownTime = Usable(GetCurrentWeatherDuration(forecastArray[0]));
  StartRoutines();
}

void RandomWeatherGenerator::UpdateTimerUI(float timeRemaining) {
  Text* text = timerText.get();
  if (!text) return;
  // Both parts are rounded down: 125.9 s gives 2 and 5, shown as 02:05. Minutes do not roll over
  // into hours, so 3600 s is 60:00.
  const double minutes = std::floor(timeRemaining / 60.0);
  const double seconds = std::floor(std::fmod(static_cast<double>(timeRemaining), 60.0));
  text->text = FormatComposite("{0:00}:{1:00}", {minutes, seconds});
}

}  // namespace kc
