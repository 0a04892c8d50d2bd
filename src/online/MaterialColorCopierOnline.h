// On a networked object: its owner copies the source material's main colour to the target
// material on every peer, once when it starts, as a buffered call ("SyncColor") that also
// reaches peers that join later. The target is a shared material, so everything that
// uses it on a peer changes. A call from anyone but the object's owner is refused. A
// scene object, which starts before the peer is in a room, sends once it is (if this
// peer is then the master, who speaks for scene objects).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace kc {

class MaterialColorCopierOnline : public Component {
 public:
  std::shared_ptr<Material> sourceMaterial;
  std::shared_ptr<Material> targetMaterial;

  static void Describe(Schema<MaterialColorCopierOnline>& s);
  void Start() override;

  // ---- remote-callable ----
  void SyncColor(float r, float g, float b, float a);

 private:
  Routine SendWhenInRoom();
  void Send();
};

}  // namespace kc
