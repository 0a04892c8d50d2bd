/*
 * Exposes one operation that loads whichever scene the Scene field names, which need not be the
 * current one.
 */
#include "shell/RestartScene.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

void RestartScene::Describe(Schema<RestartScene>& s) {
  s.Field("Scene", &RestartScene::Scene);
  s.Op("restart", &RestartScene::restart);
}
KC_COMPONENT(RestartScene);

void RestartScene::restart() { world().scenes().LoadScene(Scene); }

}  // namespace kc
