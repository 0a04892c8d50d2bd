// Quits the game when its key is pressed.
#pragma once

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace kc {

class Quit : public Component {
 public:
  KeyCode esc = KeyCode::Escape;

  static void Describe(Schema<Quit>& s);
  void Update() override;
  // The menu's quit button: leaves as the key does.
  void QuitGame();
};

}  // namespace kc
