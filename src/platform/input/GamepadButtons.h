// A scene's game-pad buttons: each binding names a pad button and the operations its
// press and release run (bound by name like a button's click: lights, horn, camera,
// menu). With operations for a second press too, presses alternate between the two (a
// lights switch: on, then off). The bindings run whenever a pad is connected.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace kc {

struct PadButtonBinding {
  std::string button;  // "A", "Y", "LeftShoulder", "Start"... (platform/input/Gamepad.h)
  Event onPress;
  Event onRelease;
  Event onPressAgain;  // when set: every second press runs this instead of onPress
  static void Describe(Schema<PadButtonBinding>& s);
};

class GamepadButtons : public Component {
 public:
  std::vector<PadButtonBinding> bindings;

  static void Describe(Schema<GamepadButtons>& s);
  void Start() override;
  void Update() override;

 private:
  std::vector<int> buttons_;  // each binding's button, -1 for a name that is none
  std::vector<bool> second_;  // the next press of that binding runs onPressAgain
};

}  // namespace kc
