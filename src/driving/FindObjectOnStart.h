// Switches the scene's GUI ("SceneCanvas") and its cameras ("Pivot" and the one tagged
// "SecondCamera") on and off from buttons; it finds them when it starts.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class FindObjectOnStart : public Component {
 public:
  EntityRef Gui;
  EntityRef Camera;
  EntityRef Camera2;

  static void Describe(Schema<FindObjectOnStart>& s);
  void Start() override;
  void GuiDisable();
  void GuiEnable();
  void CameraDisable();
  void CameraEnable();
};

}  // namespace kc
