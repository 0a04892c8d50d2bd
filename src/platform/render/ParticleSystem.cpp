/*
 * Simulates particles on the CPU and hands them to the frame as billboards. Update runs Simulate,
 * which ages and moves the living particles, removes the expired ones and then emits new ones from
 * the rate; Submit converts what is left. isPlaying controls only the emission, so particles live
 * on after Stop, while isPaused freezes everything.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace kc {

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
  s.Inherit<Renderer>();
  s.Field("duration", &ParticleSystem::duration).Unit("seconds");
  s.Field("loop", &ParticleSystem::loop);
  s.Field("playOnAwake", &ParticleSystem::playOnAwake);
  s.Field("startLifetime", &ParticleSystem::startLifetime).Unit("seconds");
  s.Field("startSpeed", &ParticleSystem::startSpeed).Unit("metres per second");
  s.Field("startSize", &ParticleSystem::startSize).Unit("metres");
  s.Field("startColor", &ParticleSystem::startColor);
  s.Field("gravityModifier", &ParticleSystem::gravityModifier);
  s.Field("maxParticles", &ParticleSystem::maxParticles);
  s.Field("rateOverTime", &ParticleSystem::rateOverTime).Unit("particles per second");
  s.Field("shapeAngle", &ParticleSystem::shapeAngle).Unit("degrees");
  s.Field("shapeRadius", &ParticleSystem::shapeRadius).Unit("metres");
  s.Field("simulationSpace", &ParticleSystem::simulationSpace);
  s.Field("randomSeed", &ParticleSystem::randomSeed);
  s.Field("randomRotation", &ParticleSystem::randomRotation).Unit("degrees");
  s.Field("isPlaying", &ParticleSystem::isPlaying);
  s.Field("isPaused", &ParticleSystem::isPaused);
  s.Op("Play", &ParticleSystem::Play);
  s.Op("Stop", &ParticleSystem::Stop);
  s.Op("Pause", &ParticleSystem::Pause);
  s.Op("Clear", &ParticleSystem::Clear);
  s.Op("Emit", &ParticleSystem::Emit);
}

// Returns a number from 0 up to but not including 1. The seed is set on first use, and its lowest
// bit is forced on because xorshift can never leave 0.
float ParticleSystem::Random01() {
  // xorshift32: each system has its own sequence, so particles never disturb the game's
  // seeded random draws.
  if (rng_ == 0) rng_ = static_cast<uint32_t>(randomSeed != 0 ? randomSeed : id().index * 2654435761u + 1u) | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215 / 16777216.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  // Playing after a pause goes on from the same time; only a stopped system starts again at 0.
  if (!isPlaying) time = 0;
  isPlaying = true;
  isPaused = false;
}

void ParticleSystem::Stop() {
  isPlaying = false;
  isPaused = false;
  emitCarry_ = 0;
}

void ParticleSystem::Pause() {
  if (isPlaying) isPaused = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Adds up to count particles, fewer when maxParticles is reached, and works whether or not the
// system is playing.
void ParticleSystem::Emit(int count) {
  const bool local = simulationSpace == Space::Local;
  const Transform& t = transform();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
    // The square root spreads the directions over the cone instead of crowding them round its
    // axis, the local +Z. The offset below uses the same th, so particles starting further out
    // also lean outward.
    float a = glm::radians(shapeAngle) * std::sqrt(Random01());
    float th = Random01() * 6.2831853f;
    Vec3 dir(std::sin(a) * std::cos(th), std::sin(a) * std::sin(th), std::cos(a));
    float r = shapeRadius * std::sqrt(Random01());
    Vec3 offset(r * std::cos(th), r * std::sin(th), 0);
    Particle p;
    p.position = local ? offset : t.TransformPoint(offset);
    p.velocity = (local ? dir : t.TransformDirection(dir)) * startSpeed;
    // The minimum keeps ToItem from dividing by zero.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.rotation = Random01() * randomRotation;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (isPaused || dt <= 0) return;
  const Vec3 gravity = Vec3(0, -9.81f, 0) * gravityModifier;
  // Local particles are stored in the system's own axes, so gravity is turned into them to keep
  // pulling down in the world.
  const Vec3 g = simulationSpace == Space::Local ? transform().InverseTransformDirection(gravity) : gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so each step already moves with the new speed.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!isPlaying) return;
  time += dt;
  // The step that passes the duration ends the emission without adding particles.
  if (time > duration && !loop) {
    isPlaying = false;
    return;
  }
  // Keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2.
  if (loop && duration > 0) time = std::fmod(time, duration);
  // Capped so that an absurd rate cannot overflow the count.
  emitCarry_ = std::min(emitCarry_ + std::max(0.0f, rateOverTime) * dt, static_cast<float>(std::max(0, maxParticles)) + 1);
  int n = static_cast<int>(emitCarry_);
  // The fraction is carried to the next step, so low rates still emit. At 10 per second and steps
  // of 0.016 s each adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
}

BillboardItem ParticleSystem::ToItem() const {
  BillboardItem b;
  b.material = sharedMaterial(0);
  b.layer = entity().layer();
  const bool local = simulationSpace == Space::Local;
  Mat4 m = local ? transform().localToWorld() : Mat4(1.0f);
  // The length of the matrix's first column is the scale along X, and it is applied to the whole
  // size of each particle.
  float scale = local ? glm::length(Vec3(m[0])) : 1.0f;
  b.particles.reserve(particles_.size());
  for (const Particle& p : particles_) {
    // fade runs from 1 at birth to 0 at the end. Multiplied by 4 and capped at 1, it leaves the
    // alpha alone until the last quarter of the life; at fade 0.1 the alpha is 40 percent.
    float fade = 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = p.color;
    c.a *= std::min(1.0f, fade * 4.0f);  // a short fade at the end of life
    b.particles.push_back({local ? Vec3(m * Vec4(p.position, 1)) : p.position, p.size * scale, p.rotation, c});
  }
  return b;
}

void ParticleSystem::Submit(RenderFrame& frame, const SubmitContext&) {
  if (particleCount() > 0) frame.billboards.push_back(ToItem());
}

// The base class is enabled first; Play then starts at time 0, because OnDisable cleared
// isPlaying.
void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // An inactive system keeps nothing alive, like the engine's.
  isPlaying = false;
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(world().time().deltaTime); }

KC_COMPONENT(ParticleSystem);

}  // namespace kc
