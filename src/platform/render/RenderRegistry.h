// The World's list of live render components (kept by their OnEnable/OnDisable), in the
// order they became live, with the cameras and renderers also listed on their own for
// the queries of game code and the console; plus the per-World shared primitive meshes,
// the default font and the quality level. Works headless: the console and game code query
// it too.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"

namespace kc {

class RenderComponent;
class Renderer;
class Camera;
class FontAtlas;
class RenderQuality;

class RenderRegistry : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::RenderRegistry; }
  explicit RenderRegistry(World& world);
  ~RenderRegistry() override;

  void Add(RenderComponent* c) { components_.push_back(c); }
  void Remove(RenderComponent* c) { std::erase(components_, c); }
  void AddRenderer(Renderer* r) { renderers_.push_back(r); }
  void RemoveRenderer(Renderer* r) { std::erase(renderers_, r); }
  void AddCamera(Camera* c) { cameras_.push_back(c); }
  void RemoveCamera(Camera* c) { std::erase(cameras_, c); }

  // Every live render component: what the window asks to submit.
  const std::vector<RenderComponent*>& components() const { return components_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // The shared built-in mesh of this World (null for None).
  std::shared_ptr<Mesh> Primitive(PrimitiveType t);
  // DejaVu Sans, or the built-in line font; loaded on first use.
  const FontAtlas& DefaultFont();
  // The engine's quality level (made on first use; see RenderQuality.h).
  RenderQuality& quality();

  World& world() { return world_; }

 private:
  World& world_;
  std::vector<RenderComponent*> components_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::array<std::shared_ptr<Mesh>, 7> primitives_;
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<RenderQuality> quality_;
};

}  // namespace kc
