// Base of everything drawn with materials: material slots, shadow casting and receiving.
// Slots hold shared materials (a change through sharedMaterial() is seen by every user);
// material() and materials() hand out this renderer's own copies, made the first time
// they are asked for, so changes through them touch nothing else.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/RenderComponent.h"

namespace kc {

class Material;

class Renderer : public RenderComponent {
 public:
  // Designer data ("materials" are the slots, see below).
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

  static void Describe(Schema<Renderer>& s);

  // The slot's material as shared (null when the slot is empty or missing).
  Material* sharedMaterial(int slot = 0) const;
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterial(std::shared_ptr<Material> m, int slot = 0);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  // This renderer's own copy of a slot: the first call copies every slot.
  Material* material(int slot = 0);
  std::vector<Material*> materials();
  bool ownsCopies() const { return ownCopies_; }
  int materialCount() const { return static_cast<int>(materials_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void MakeCopies();
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownCopies_ = false;
};

}  // namespace kc
