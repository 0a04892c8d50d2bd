// The player's graphics quality (0 ultra low, 1 low, 2 medium, 3 high) as the engine
// keeps it for the running program: read from "GraphicSet" when the game starts, set by
// the options screens, and applied to what the scene draws through the renderer's
// settings. What a level changes is one row of kQualityLevels, the only place to tune or
// extend the levels: the most the shadow-casting lights may cast, the sun's shadow map
// (its size and how far ahead it reaches), the share of every particle system's designed
// maximum, the cameras' draw distance, and whether post-processing effects may run. The same level
// is the renderer's picture level (RenderQuality: anti-aliasing, shadow filter, bloom,
// render scale...), set with it.
//
// With nothing stored (the first start) the renderer's window measures its first frames
// and picks a level for the machine; this keeper then takes that level and stores it in
// "GraphicSet", so later starts begin there.
//
// Every light, camera, particle system and post effect keeps its designed value: the
// level is applied over it (so going back up restores it), and a value that something
// else changed since is taken as the new designed one. Lights, cameras and their effects
// are checked every frame (there are few); particle systems when the scene's set of
// render components changed (that is also when the lights are looked for again). Options that switch a post
// effect go through SwitchEffect, so that a low level holds the effect off without forgetting that the player
// wants it.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace kc {

class Component;
class ParticleSystem;

struct QualityLevel {
  const char* name;
  LightShadows shadows;  // the most any light casts (None, Hard, or Soft: as designed)
  float particleShare;   // of each particle system's designed maximum
  float drawDistance;    // metres the cameras see at most; 0: as designed
  bool postProcessing;   // post-processing and bloom may run
  int shadowMapSize;     // texels a side of the sun's shadow map
  float shadowDistance;  // metres ahead of the camera that have shadows
};

inline constexpr std::array<QualityLevel, 4> kQualityLevels{{
    {"Ultra low", LightShadows::None, 0.25f, 350, false, 512, 20},
    {"Low", LightShadows::Hard, 0.5f, 600, false, 512, 25},
    {"Medium", LightShadows::Soft, 0.75f, 1000, true, 1024, 32},
    {"High", LightShadows::Soft, 1.0f, 0, true, 1024, 40},
}};

class GraphicsQuality : public WorldSystem {
 public:
  static constexpr int kDefaultLevel = 3;  // what the scenes are made to look like

  explicit GraphicsQuality(World& world);
  SystemPlace place() const override { return SystemPlace::GraphicsQuality; }

  int level() const { return level_; }
  const QualityLevel& row() const { return kQualityLevels[static_cast<size_t>(level_)]; }
  // Applies at once, to the scene and to the renderer's picture; stores nothing (the
  // options store "GraphicSet"). False for a level that is not one of the table's.
  bool SetLevel(int level);
  // Switches a post effect (PostProcessing, Bloom) as the player wants it; it runs only
  // while the level allows post-processing.
  void SwitchEffect(Component* effect, bool on);

  void OnLateSimulate() override;
  // Applies the level now (it is applied before every frame is drawn anyway).
  void Apply() { ApplyAll(true); }

 private:
  template <class T>
  struct Kept {
    T designed;
    T applied;
  };
  static uint64_t Key(const Component& c);
  void ApplyAll(bool rescan);
  void ApplyEffect(Component& c, bool allowed);

  World& world_;
  int level_ = kDefaultLevel;
  bool awaitingPick_ = false;  // nothing stored: the window's measured level is taken
  size_t seenComponents_ = static_cast<size_t>(-1);
  const void* seenScene_ = nullptr;
  std::unordered_map<uint64_t, Kept<LightShadows>> lights_;
  std::unordered_map<uint64_t, Kept<float>> cameras_;
  std::unordered_map<uint64_t, Kept<int>> particles_;
  std::unordered_map<uint64_t, Kept<bool>> effects_;
  std::vector<Ref<Light>> lightList_;  // found when the render components last changed
  std::vector<Ref<ParticleSystem>> particleList_;
  std::vector<uint64_t> live_;  // scratch
};

}  // namespace kc
