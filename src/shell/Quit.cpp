#include "shell/Quit.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void Quit::Describe(Schema<Quit>& s) { s.Field("esc", &Quit::esc); }
KC_COMPONENT(Quit);

void Quit::Update() {
  if (world().System<Input>().GetKeyDown(esc)) {
    world().log().Info("quit by the " + std::string(KeyCodeName(esc)) + " key");
    world().RequestQuit();
  }
}

}  // namespace kc
