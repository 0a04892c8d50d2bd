// The weather of a driving scene, changing by itself: a forecast of the next three
// weathers, each drawn at random with weights and limits on repeats, applied one after
// the other through the day-night cycle's presets. It shows the forecast as a row of
// three icons, lights the indicator of the weather in force and counts down in minutes
// and seconds. It runs on real time, so pausing the game stops the day clock but not the
// forecast. Nothing is stored: every scene start draws a new forecast.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class DayNightCycle;
class Text;

class RandomWeatherGenerator : public Component {
 public:
  // ---- "Day Night Script" ----
  Ref<DayNightCycle> DayNightScript;
  // ---- "UI Timer" ----
  Ref<Text> timerText;
  // ---- "Weather Timing" ----
  float defaultWeatherDuration = 210;  // seconds: clear, normal and rain
  float fogWeatherDuration = 60;       // seconds
  // ---- "Weather Chance Settings (weights)" ----
  float clearChance = 0.4f;
  float normalChance = 0.35f;
  float rainChance = 0.15f;
  float fogChance = 0.1f;
  // ---- forecast icons: templates, copied into the row ----
  EntityRef clearIcon;
  EntityRef normalIcon;
  EntityRef rainIcon;
  EntityRef fogIcon;
  // ---- "Forecast Container" ----
  EntityRef forecastContainer;  // the row: three equal slots, the next weather first
  // ---- "Weather Indicators" ----
  EntityRef ClearDayIndicator;
  EntityRef NormalDayIndicator;
  EntityRef RainDayIndicator;
  EntityRef FogDayIndicator;

  // ---- run-time state ----
  // Entry 0 is the next weather to apply: "ClearDay", "NormalDay", "RainyDay" or "FogDay".
  std::vector<std::string> forecastArray{"", "", ""};
  std::vector<EntityRef> spawnedIcons;
  std::string lastWeatherType = "Normal";  // kind of the entry drawn last
  int repeatCount = 0;                     // entries of that kind drawn in a row
  float currentWeatherDuration = 0;        // seconds: the change routine's wait
  float countdownTime = 0;                 // seconds shown

  static void Describe(Schema<RandomWeatherGenerator>& s);
  void Start() override;

  virtual void SkipWeather();
  void ClearDay();
  void NormalDay();
  void RainyDay();
  void FogDay();
  void SetIndicators(bool clear, bool normal, bool rain, bool fog);
  // Draws the next entry and records it (the repeat count, the duration).
  std::string GetNextWeather();
  // "{0:00}:{1:00}": whole minutes and seconds.
  void UpdateTimerUI(float timeRemaining);
  float GetCurrentWeatherDuration(const std::string& methodName) const;

 protected:
  // Calls the apply operation named by a forecast entry; any other text applies nothing.
  void Apply(const std::string& entry);
  // Replaces the icon row by copies of these templates, one slot each (null: none).
  void PlaceIcons(const std::vector<Entity*>& templates);
  // A duration of 0 or less (or not a number) would count down nothing: it is 1 s.
  float Usable(float seconds) const;
  detail::WaitAwaiter UntilReal(double due) const;

 private:
  void SetWeather(const std::string& type, const std::string& entry, float duration);
  void ShiftAndDraw();
  void RebuildIcons();
  void StartRoutines();
  Routine Countdown();
  Routine ChangeWeather();
};

}  // namespace kc
