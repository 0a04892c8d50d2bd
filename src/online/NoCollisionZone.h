// On a networked car: inside a zone of the map whose trigger object is named
// "NoCollisionZone", the car's collision parts go to layer 20 (which the project keeps
// from colliding with the cars on layer 11) on every peer, and back to 11 when it leaves;
// the car's owner sees `Gui` while inside. Every peer whose copy of the car touches the
// zone sends, so a peer may get each call once per peer.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class NoCollisionZone : public Component {
 public:
  static constexpr int kThroughLayer = 20;  // collides with no car
  static constexpr int kCarLayer = 11;

  EntityRef Gui;                          // shown to the owner inside a zone
  std::vector<EntityRef> CollisionParts;  // the car's collider objects

  static void Describe(Schema<NoCollisionZone>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // ---- remote-callable ----
  void Chsangeto20();
  void Chsangeto11();

 private:
  void Switch(int layer, bool showGui);
};

}  // namespace kc
