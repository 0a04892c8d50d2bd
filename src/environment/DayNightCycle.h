// The environment controller of a driving scene: the world clock (a fraction of a day
// that runs through in `dayLength` seconds of game time) and everything it drives each
// frame (the sun's angle, colour and brightness, the stars, the fog colour, the cloud
// tint, the house windows, the day or night reflection probe and ambience, the clock
// dial and the name of the phase of the day), and the four weather presets that the
// forecast applies. Rain wets the glass, the car bodies, the road and the wheels' spray
// 40 seconds after it begins; the road dries `dryDelay` seconds after it ends.
//
// The clock is not stored: every scene start begins at the `timeOfDay` set in the scene.
// The materials are shared assets, so what the cycle writes into them every object using
// them shows. Unset references are skipped everywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driving/CarReplacedListener.h"
#include "platform/core/Component.h"
#include "platform/core/Gradient.h"

namespace kc {

class AmbientAudioManager;
class Image;
class Light;
class Material;
class ParticleSystem;
class ReflectionProbe;
class Text;

class DayNightCycle : public Component, public CarReplacedListener {
 public:
  // ---- "UI" ----
  Ref<Image> circleUI;  // clock dial: its fill follows the time of day
  Ref<Text> phaseDay;   // the name of the phase of the day
  // ---- "Sun" ----
  Ref<Light> sun;                          // directional light turned by the clock
  Ref<Light> sunShadowInt;                 // light whose colour and intensity follow the clock
  float dayLength = 120;                   // seconds of game time for one day (designers: 10 to 1000)
  float timeOfDay = 0.3f;                  // 0..1, the clock
  Gradient lightColor;                     // sun colour by time of day
  Curve lightIntensity;                    // sun intensity by time of day
  std::shared_ptr<Material> houseWindows;  // "_EMISSION" on at night
  // ---- "Reflection" ----
  Ref<ReflectionProbe> dayReflection;
  Ref<ReflectionProbe> nightReflection;
  // ---- "Stars" ----
  Curve starAlphaCurve;               // star visibility by time of day
  std::shared_ptr<Material> starMat;  // its main colour's alpha is the visibility
  // ---- "Clouds" ----
  Gradient cloudsColor;                    // cloud tint by time of day, dry weather
  std::shared_ptr<Material> normalClouds;  // tinted through "_TintColor"
  Ref<ParticleSystem> clouds;              // the cloud particles
  float cloudTransitionDuration = 2;       // seconds
  // ---- "Fog" ----
  Gradient fogColor;             // fog colour by time of day, dry weather
  float transitionDuration = 2;  // seconds: fog, fog colour, cloud tint, sun, glass
  float normalFogValue = 0.0008f;
  float fogDayValue = 0.04f;
  float rainyFogValue = 0.03f;
  // ---- "Rain" ----
  Gradient rainyFogColor;
  Gradient rainCloudsColor;
  Ref<ParticleSystem> rainParticle;  // the falling rain
  float dryDelay = 5;                // seconds from the end of rain to a dry road
  EntityRef Rain;                    // active only during rain
  // ---- "Player" ----
  EntityRef Player;         // the player's car, found by the player search
  EntityRef PlayerSpawner;  // carries the car spawner
  // ---- "Cloud Particles Control" ----
  int rainyCloudMaxParticles = 300;
  int clearSkyCloudMaxParticles = 50;
  float rainyEmissionRate = 50;     // particles per second
  float clearSkyEmissionRate = 10;  // particles per second
  // ---- "Car Glass Materials" ----
  std::vector<std::shared_ptr<Material>> carGlassDynamic;  // main-colour alpha: rain on the glass
  std::vector<std::shared_ptr<Material>> carGlass;         // "_SecondAlpha"
  // ---- "Car Shader Control" ----
  float rainBumpStrength = 1;
  float normalBumpStrength = 0;
  float bumpLerpDuration = 2;                      // seconds
  std::vector<std::shared_ptr<Material>> carBody;  // "_BumpStrength"
  // ---- "Wet Road Materials" ----
  std::vector<std::shared_ptr<Material>> wetRoadMaterials;  // "_GlossMapScale"
  float normalGlossiness = 0.3f;
  float wetGlossiness = 0.85f;
  float glossLerpDuration = 2;  // seconds

  // ---- run-time state ----
  bool isRaining = false;
  bool isCyclePaused = false;
  bool isStarOverride = false;
  bool hasTriggeredDay = false;
  bool hasTriggeredNight = false;
  float lastAlpha = -1;
  Color lastFogColor{0, 0, 0, 0};
  Color lastCloudColor{0, 0, 0, 0};
  Ref<AmbientAudioManager> ambientAudio;

  static void Describe(Schema<DayNightCycle>& s);
  void Start() override;
  void Update() override;

  std::string GetCurrentPhase() const;
  void ForceDay();
  void ForceNight();
  void ResumeCycle();
  void SetStarAlpha(float alpha);
  void StartFogTransition(float targetDensity);
  void StartCloudTransition(const Gradient& targetGradient);
  void StartSunTransition(float targetIntensity);

  // ---- weather presets and wet effects ----
  void NormalDay();
  void ClearSkyDay();
  void RainyDay();
  void FogDay();
  void ReFindWheelSplash() override;
  void ResetMaterials();
  void SetRoadWetness(bool isWet);
  void SetCloudParticleSettings(int maxParticles, float emissionRate);
  void TransitionGlassAlpha(float targetAlpha);
  void TransitionSecondAlpha(float targetAlpha);
  void TransitionBump(float target);

  // How wet the road is, 0 dry .. 1 wet: it eases with the road's gloss (the same
  // transition, so it holds also when the scene lists no road material).
  float roadWetness() const { return roadWetness_; }

 protected:
  // The sun's angle and colour for the clock now (the second per-frame step).
  void UpdateSun();
  // Asks for the wheels' spray on the player's car (the car spawner's relays); the
  // online cycle asks the online zone grid instead.
  virtual void SplashOnPlayer(bool on);

 private:
  // The per-frame steps, in their order (UpdateSun second).
  void AdvanceClock();
  void UpdateSwitches();
  void UpdateColors();
  void FollowSunIntensity();
  void UpdateStars();
  void UpdateInterface();
  void Force(float time, float intensity, float starAlpha);

  Routine SmoothFogTransition(float start, float target);
  Routine SmoothFogColorTransition(Color startColor, Color targetColor);
  Routine SmoothCloudTransition(Gradient targetGradient);
  Routine SmoothSunIntensityTransition(float target);
  Routine SmoothGlassAlphaTransition(float target);
  Routine SmoothSecondAlphaTransition(float target);
  Routine SmoothBumpStrength(float target);
  Routine SmoothRoadGlossiness(float targetGloss, float targetWetness);
  Routine SmoothCloudParticleSettings(int targetMaxParticles, float targetEmissionRate);
  Routine DelayedRainEffects(float delay);
  Routine DelayedDryRoad(float delaySeconds);
  Routine FindPlayerAndAssignWetWheels();
  Routine ReFindAfterReplacement();

  void AskAmbientRain(bool enable);
  void Restart(RoutineHandle& handle, Routine r);
  float FogDensity() const;

  RoutineHandle fogDensity_, fogColor_, cloudTint_, sunIntensity_;
  RoutineHandle glassAlpha_, secondAlpha_, bump_, roadGloss_, rainEffects_;
  float roadWetness_ = 0;
};

}  // namespace kc
