// A lighter day-night cycle for scenes without the forecast's full weather: the clock and
// the look of the world as DayNightCycle has them, with the four presets applied at once
// (rain wets the glass and the bodies without the 40-second delay) and no road wetness,
// ambience, player search or star override. The fog colour follows its gradient at once.
// Nothing happens when it starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"

namespace kc {

class Image;
class Light;
class Material;
class ParticleSystem;
class ReflectionProbe;
class Text;

class day_night_cycle_NOoptimized : public Component {
 public:
  // ---- "UI" ----
  Ref<Image> CircleUI;
  Ref<Text> PhaseDay;
  // ---- "Sun" ----
  Ref<Light> sun;
  Ref<Light> SunshadowInt;
  float dayLength = 120;   // seconds of game time for one day (designers: 10 to 1000)
  float timeOfDay = 0.3f;  // 0..1
  Gradient lightColor;
  Curve lightIntensity;
  std::shared_ptr<Material> HouseWindows;
  // ---- "Reflection" ----
  Ref<ReflectionProbe> DayReflection;
  Ref<ReflectionProbe> NightReflection;
  // ---- "Stars" ----
  Curve starAlphaCurve;
  std::shared_ptr<Material> StarMat;
  // ---- "Clouds" ----
  Gradient CloudsColor;
  std::shared_ptr<Material> NormalClouds;
  Ref<ParticleSystem> Clouds;
  // ---- "Fog" ----
  Gradient FogColor;
  float transitionDuration = 2;  // seconds
  float NormalFogValue = 0.0008f;
  float FogDayvalue = 0.04f;
  float RainyFogValue = 0.03f;
  // ---- "Rain" ----
  Gradient RainyFogColor;
  Gradient RainCloudsColor;
  EntityRef RainParticle;  // made active and inactive
  // ---- "Cloud Particles Control" ----
  int normalCloudMaxParticles = 100;
  int rainyCloudMaxParticles = 300;
  int ClearSkyCloudMaxParticles = 50;
  float normalEmissionRate = 10;    // particles per second
  float rainyEmissionRate = 50;     // particles per second
  float ClearSkyEmissionRate = 10;  // particles per second
  // ---- "Car Glass Materials" ----
  std::shared_ptr<Material> CarGlassDynamic;
  std::shared_ptr<Material> CarGlassStatic;
  // ---- "Car Shader Control" ----
  float rainBumpStrength = 1;
  float normalBumpStrength = 0;
  float bumpLerpDuration = 2;  // seconds
  std::vector<std::shared_ptr<Material>> CarBody;

  // ---- run-time state ----
  bool isRaining = false;
  bool isCyclePaused = false;
  bool hasTriggeredDay = false;
  bool hasTriggeredNight = false;
  float lastAlpha = -1;
  Color lastFogColor{0, 0, 0, 0};
  Color lastCloudColor{0, 0, 0, 0};

  static void Describe(Schema<day_night_cycle_NOoptimized>& s);
  void Update() override;

  std::string GetCurrentPhase() const;
  void NormalDay();
  void ClearSkyDay();
  void RainyDay();
  void FogDay();
  void ForceDay();
  void ForceNight();
  void ResumeCycle();
  void StartFogTransition(float targetDensity);
  void StartCloudTransition(const Gradient& targetGradient);
  void StartSunTransition(float targetIntensity);
  void TransitionGlass(float targetAlpha);
  void TransitionBump(float target);

 private:
  void UpdateSun();
  void UpdateSwitches();
  void UpdateColors();
  void Force(float t);
  void SetCloudParticles(int maxParticles, float rate);
  void Restart(RoutineHandle& handle, Routine r);

  Routine SmoothFogTransition(float start, float target);
  Routine SmoothCloudTransition(Gradient targetGradient);
  Routine SmoothSunIntensityTransition(float target);
  Routine SmoothGlassTransition(float targetAlpha);
  Routine SmoothBumpStrength(float target);

  RoutineHandle fogDensity_, cloudTint_, sunIntensity_, glass_, bump_;
};

}  // namespace kc
