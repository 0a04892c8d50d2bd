// A car's light switch: seven light objects and the pop-up headlights, each of those with
// its two-state driver (state 1 up, state 2 down).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class ButtonObjActivator : public Component {
 public:
  EntityRef Object0, Object1, Object2, Object3, Object4, Object5, Object6;
  std::vector<EntityRef> PopUpHeadLights;  // "Pop-Up HeadLights ON"

  static void Describe(Schema<ButtonObjActivator>& s);
  void ActiveOb();
  void DeactiveOb();
  void Pop_Up();
  void Pop_Down();

 private:
  void SetLights(bool on);
  void SelectPopUps(int state);
};

}  // namespace kc
