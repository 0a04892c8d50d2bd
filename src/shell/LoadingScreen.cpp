#include "shell/LoadingScreen.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace kc {

namespace {
constexpr float kShowBeforeLoad = 9.5f;  // seconds of game time with the bar empty
}

void LoadingScreen::Describe(Schema<LoadingScreen>& s) {
  s.Field("LoadingScreenUI", &LoadingScreen::LoadingScreenUI);
  s.Field("LoadingBar", &LoadingScreen::LoadingBar);
  s.Op("LoadScene", &LoadingScreen::LoadScene);
}
KC_COMPONENT(LoadingScreen);

Routine LoadingScreen::LoadScene(std::string SceneName) {
  if (Entity* ui = LoadingScreenUI.get()) ui->SetActive(true);
  if (Image* bar = LoadingBar.get()) bar->SetFillAmount(0);
  co_await WaitSeconds(kShowBeforeLoad);
  async_ = world().scenes().LoadSceneAsync(SceneName);
  while (!async_->isDone) {
    if (Image* bar = LoadingBar.get()) bar->SetFillAmount(async_->progress);
    co_await NextFrame();
  }
  if (async_->failed) {
    // The scene manager logged why; the player stays in this scene.
    if (Image* bar = LoadingBar.get()) bar->SetFillAmount(0);
    if (Entity* ui = LoadingScreenUI.get()) ui->SetActive(false);
  }
}

}  // namespace kc
