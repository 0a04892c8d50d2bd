// The World's list of live rendering components (renderers, cameras, lights, probes,
// projectors), kept by their OnEnable/OnDisable, plus the per-World shared primitive
// meshes and the default font. Works headless: the console and game code query it too.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"

namespace kc {

class Renderer;
class Camera;
class Light;
class ReflectionProbe;
class Projector;
class FontAtlas;

class RenderRegistry : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::RenderRegistry; }
  explicit RenderRegistry(World& world);
  ~RenderRegistry() override;

  void Add(Renderer* r) { renderers_.push_back(r); }
  void Remove(Renderer* r) { std::erase(renderers_, r); }
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Add(Light* l) { lights_.push_back(l); }
  void Remove(Light* l) { std::erase(lights_, l); }
  void Add(ReflectionProbe* p) { probes_.push_back(p); }
  void Remove(ReflectionProbe* p) { std::erase(probes_, p); }
  void Add(Projector* p) { projectors_.push_back(p); }
  void Remove(Projector* p) { std::erase(projectors_, p); }

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ReflectionProbe*>& probes() const { return probes_; }
  const std::vector<Projector*>& projectors() const { return projectors_; }

  // The shared built-in mesh of this World (null for None).
  std::shared_ptr<Mesh> Primitive(PrimitiveType t);
  // DejaVu Sans, or the built-in line font; loaded on first use.
  const FontAtlas& DefaultFont();

  World& world() { return world_; }

 private:
  World& world_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ReflectionProbe*> probes_;
  std::vector<Projector*> projectors_;
  std::array<std::shared_ptr<Mesh>, 7> primitives_;
  std::unique_ptr<FontAtlas> font_;
};

}  // namespace kc
