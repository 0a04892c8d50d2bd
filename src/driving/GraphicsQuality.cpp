/*
 * Lays one row of the quality table over the scene's lights, cameras, effects and particle
 * systems. For each object it keeps two values: the designed one and the one it last applied. A
 * current value that differs from the last applied one was changed elsewhere and becomes the new
 * designed value. SetLevel, the first measured level and the late step of every frame all end in
 * ApplyAll, which does the full scan only when asked to.
 */
#include "driving/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "driving/StoredValues.h"
#include "garage/SaveKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace kc {

namespace {

// Relies on the enum running from None through Hard to Soft. A Soft light under a Hard limit
// becomes Hard, while a light designed as None stays None at every level.
LightShadows Capped(LightShadows designed, LightShadows most) {
  return static_cast<int>(designed) < static_cast<int>(most) ? designed : most;
}

// Drops what is no longer alive from a table of kept values. Every live one is in the
// table, so a table of the same size holds nothing else.
template <class Map>
void KeepOnly(Map& m, const std::vector<uint64_t>& live) {
  if (m.size() == live.size()) return;
  Map kept;
  for (uint64_t k : live)
    if (auto it = m.find(k); it != m.end()) kept.emplace(k, it->second);
  m.swap(kept);
}

}  // namespace

GraphicsQuality::GraphicsQuality(World& world) : world_(world) {
  awaitingPick_ = !Prefs(world).HasKey(keys::GraphicSet());
  level_ = StoredIndex(world, keys::GraphicSet(), kDefaultLevel, static_cast<int>(kQualityLevels.size()));
  // A stored level is the renderer's too; otherwise its window measures and picks one.
  if (!awaitingPick_) Quality(world).SetLevel(level_);
}

// Index in the upper 32 bits, generation in the lower: index 5, generation 2 gives
// 0x0000000500000002. The cast must come before the shift, and ApplyAll takes the key apart the
// same way to look the component up.
uint64_t GraphicsQuality::Key(const Component& c) {
  return (static_cast<uint64_t>(c.id().index) << 32) | c.id().generation;
}

bool GraphicsQuality::SetLevel(int level) {
  // Refused before anything changes, because row() indexes the table with level_ unchecked.
  if (level < 0 || level >= static_cast<int>(kQualityLevels.size())) return false;
  level_ = level;
  // A level set here ends the wait, so a later measurement cannot replace it.
  awaitingPick_ = false;
  Quality(world_).SetLevel(level);
  ApplyAll(true);
  return true;
}

void GraphicsQuality::SwitchEffect(Component* effect, bool on) {
  if (!effect) return;
  Kept<bool>& k = effects_[Key(*effect)];
  // The wish is recorded even while the level holds the effect off; ApplyEffect then turns it on
  // once a level allows it.
  k.designed = on;
  k.applied = on && row().postProcessing;
  effect->SetEnabled(k.applied);
}

void GraphicsQuality::ApplyEffect(Component& c, bool allowed) {
  auto [it, fresh] = effects_.try_emplace(Key(c), Kept<bool>{c.enabled(), c.enabled()});
  Kept<bool>& k = it->second;
  if (!fresh && c.enabled() != k.applied) k.designed = c.enabled();  // switched by someone else
  k.applied = k.designed && allowed;
  if (c.enabled() != k.applied) c.SetEnabled(k.applied);
}

void GraphicsQuality::OnLateSimulate() {
  if (awaitingPick_ && !Quality(world_).needsMeasure()) {
    // The window measured the machine: its level is the player's from now on.
    awaitingPick_ = false;
    // The renderer already runs at this level, so it is only read, stored and applied to the
    // scene.
    level_ = Quality(world_).level();
    Prefs(world_).SetInt(keys::GraphicSet(), level_);
    ApplyAll(true);
    return;
  }
  RenderRegistry* reg = world_.FindSystem<RenderRegistry>();
  const void* scene = world_.scenes().activeScene();
  // seenComponents_ starts at the largest size_t, so the check asks for a full scan until one has
  // been done.
  const bool changed = !reg || reg->components().size() != seenComponents_ || scene != seenScene_;
  ApplyAll(changed);
}

void GraphicsQuality::ApplyAll(bool rescan) {
  RenderRegistry* reg = world_.FindSystem<RenderRegistry>();
  if (!reg) return;
  const QualityLevel& q = row();
  RenderSettings& rs = world_.System<RenderSettings>();
  rs.shadowMapSize = q.shadowMapSize;
  rs.shadowDistance = q.shadowDistance;
  std::vector<uint64_t>& live = live_;
  if (rescan) {
    // The scene's set of render components changed: find its lights and particles again.
    lightList_.clear();
    particleList_.clear();
    for (RenderComponent* c : reg->components()) {
      if (auto* l = dynamic_cast<Light*>(c)) lightList_.emplace_back(l);
      if (auto* p = dynamic_cast<ParticleSystem*>(c)) particleList_.emplace_back(p);
    }
    seenComponents_ = reg->components().size();
    seenScene_ = world_.scenes().activeScene();
  }

  live.clear();
  for (const Ref<Light>& ref : lightList_) {
    Light* l = ref.get();
    if (!l) continue;
    // On first sight both values are the light's own. A Soft light at Low gets Hard; the next
    // frame finds Hard equal to the applied value, so Soft stays the designed one and returns at
    // High.
    auto [it, fresh] = lights_.try_emplace(Key(*l), Kept<LightShadows>{l->shadows, l->shadows});
    Kept<LightShadows>& k = it->second;
    if (!fresh && l->shadows != k.applied) k.designed = l->shadows;
    k.applied = Capped(k.designed, q.shadows);
    l->shadows = k.applied;
    live.push_back(it->first);
  }
  // live_ is shared by the three tables, so each must be trimmed before the list is cleared for
  // the next.
  KeepOnly(lights_, live);

  live.clear();
  for (Camera* c : reg->cameras()) {
    auto [it, fresh] = cameras_.try_emplace(Key(*c), Kept<float>{c->farClipPlane, c->farClipPlane});
    Kept<float>& k = it->second;
    if (!fresh && c->farClipPlane != k.applied) k.designed = c->farClipPlane;
    // A camera designed for 800 m sees 600 m at Low and 800 m again at High, where 0 means no
    // limit.
    k.applied = q.drawDistance > 0 ? std::min(k.designed, q.drawDistance) : k.designed;
    c->farClipPlane = k.applied;
    live.push_back(it->first);
    for (auto* e : c->entity().GetComponents<PostProcessing>()) ApplyEffect(*e, q.postProcessing);
    for (auto* e : c->entity().GetComponents<Bloom>()) ApplyEffect(*e, q.postProcessing);
  }
  KeepOnly(cameras_, live);

  if (!rescan) return;
  // Effects are kept while their component lives (its camera may be off for a while).
  std::erase_if(effects_, [&](const auto& e) {
    return !world_.Resolve({static_cast<uint32_t>(e.first >> 32), static_cast<uint32_t>(e.first)});
  });
  live.clear();
  for (const Ref<ParticleSystem>& ref : particleList_) {
    ParticleSystem* p = ref.get();
    if (!p) continue;
    auto [it, fresh] = particles_.try_emplace(Key(*p), Kept<int>{p->maxParticles, p->maxParticles});
    Kept<int>& k = it->second;
    if (!fresh && p->maxParticles != k.applied) k.designed = p->maxParticles;
    // Zero or less passes through unchanged; otherwise at least one particle remains. At a share
    // of 0.25, 50 becomes 12.5 and rounds to 13, and 1 would round to 0 but is held at 1.
    k.applied =
        k.designed <= 0
            ? k.designed
            : std::max(1, static_cast<int>(std::lround(static_cast<float>(k.designed) * q.particleShare)));
    p->maxParticles = k.applied;
    live.push_back(it->first);
  }
  KeepOnly(particles_, live);
}

}  // namespace kc
