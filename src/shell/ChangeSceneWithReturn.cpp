/*
 * Asks the input system for the Return key in each Update and loads the scene named in the
 * component's field.
 */
#include "shell/ChangeSceneWithReturn.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void ChangeSceneWithReturn::Describe(Schema<ChangeSceneWithReturn>& s) {
  s.Field("scene", &ChangeSceneWithReturn::scene);
}
KC_COMPONENT(ChangeSceneWithReturn);

void ChangeSceneWithReturn::Update() {
  if (world().System<Input>().GetKeyDown(KeyCode::Return)) world().scenes().LoadScene(scene);
}

}  // namespace kc
