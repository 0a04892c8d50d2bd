/*
 * Keeps a renderer's material slots and decides when they are shared or its own. The setters store
 * shared materials and clear ownCopies_; the first material() or materials() call after that
 * clones the slots and sets it.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace kc {

void Renderer::Describe(Schema<Renderer>& s) {
  s.Field("materials", &Renderer::materials_);
  s.Field("shadowCastingMode", &Renderer::shadowCastingMode);  // 0 off, 1 on, 2 two-sided, 3 shadows only
  s.Field("receiveShadows", &Renderer::receiveShadows);
}

Material* Renderer::sharedMaterial(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(materials_.size())) return nullptr;
  return materials_[slot].get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m, int slot) {
  if (slot < 0) return;
  // Growing fills the gap with empty slots: setting slot 3 on a renderer with one slot gives four,
  // with 1 and 2 null.
  if (slot >= static_cast<int>(materials_.size())) materials_.resize(slot + 1);
  materials_[slot] = std::move(m);
  // One flag covers all slots, so the next material() call clones them all again, and a pointer it
  // gave out earlier is no longer the slot's material.
  ownCopies_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  materials_ = std::move(ms);
  ownCopies_ = false;
}

void Renderer::MakeCopies() {
  if (ownCopies_) return;
  for (auto& m : materials_)
    if (m) m = m->Clone();
  ownCopies_ = true;
}

Material* Renderer::material(int slot) {
  MakeCopies();
  return sharedMaterial(slot);
}

std::vector<Material*> Renderer::materials() {
  // Empty slots stay in the list as null, so its indices match the slot numbers.
  MakeCopies();
  std::vector<Material*> out;
  for (auto& m : materials_) out.push_back(m.get());
  return out;
}

void Renderer::OnEnable() {
  RenderComponent::OnEnable();
  world().System<RenderRegistry>().AddRenderer(this);
}

void Renderer::OnDisable() {
  RenderComponent::OnDisable();
  world().System<RenderRegistry>().RemoveRenderer(this);
}

}  // namespace kc
