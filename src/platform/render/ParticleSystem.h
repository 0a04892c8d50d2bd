// A particle system simulated on the CPU on game time (so it runs headless and pauses
// with the time scale) and drawn as camera-facing billboards with its first material
// ("Particles/Additive", "Particles/Alpha Blended", "Kitcar/Clouds"...). Particles start
// from a cone along the entity's forward.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace kc {

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vec3 position;  // world space, or local when simulationSpace is local
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
    Color color;
  };
  enum class Space { Local = 0, World = 1 };

  // Designer data.
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second
  float shapeAngle = 25;    // cone half angle, degrees
  float shapeRadius = 1;    // metres
  Space simulationSpace = Space::Local;
  int randomSeed = 0;       // 0: from the entity
  float randomRotation = 360;  // degrees: each particle turned at random up to this; 0 keeps them upright (rain)

  // State, readable as fields; isPlaying also by the console.
  bool isPlaying = false;
  bool isPaused = false;
  float time = 0;  // seconds into the current cycle

  static void Describe(Schema<ParticleSystem>& s);

  void Play();
  void Stop();   // stops emitting; live particles fade out
  void Pause();
  void Clear();
  void Emit(int count);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  bool isEmitting() const { return isPlaying && !isPaused; }
  // Advances the simulation; Update calls it with the frame's game time.
  void Simulate(float dt);
  BillboardItem ToItem() const;
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  std::vector<Particle> particles_;
  float emitCarry_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace kc
