/*
 * Offers two ways out, a key polled in Update and the QuitGame operation; both log their cause
 * before requesting the quit.
 */
#include "shell/Quit.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void Quit::Describe(Schema<Quit>& s) {
  s.Field("esc", &Quit::esc);
  s.Op("QuitGame", &Quit::QuitGame);
}
KC_COMPONENT(Quit);

void Quit::Update() {
  if (world().System<Input>().GetKeyDown(esc)) {
    world().log().Info("quit by the " + std::string(KeyCodeName(esc)) + " key");
    world().RequestQuit();
  }
}

void Quit::QuitGame() {
  world().log().Info("quit by the menu");
  world().RequestQuit();
}

}  // namespace kc
