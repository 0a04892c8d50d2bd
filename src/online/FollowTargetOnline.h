// Keeps its object above the local player's car (a marker, a light): after the frame's
// updates it sits at the car's position plus `offset`, its rotation untouched. The car is
// the `player` of the online zone grid `Target`, looked up again whenever it is gone.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class GridManagerOnline;

class FollowTargetOnline : public Component {
 public:
  Ref<GridManagerOnline> Target;
  Vec3 offset{0, 7.5f, 0};

  static void Describe(Schema<FollowTargetOnline>& s);
  void OnEnable() override;
  void LateUpdate() override;

  Entity* followed() const { return tPlayer.get(); }

 private:
  void LookUp();
  EntityRef tPlayer;
};

}  // namespace kc
