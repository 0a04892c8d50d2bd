// Photo mode on the driving HUD, in a small scene built in code: the car's photo button
// (CarFinderComponents, through PhotoModeSwitch) swaps the cameras, the buttons, the sky
// cameras and the sound, and hides the car's controls; leaving brings all of it back with
// the HUD and the time scale; the filter buttons set the photo camera's preset and log
// its number, and nothing else for other numbers.
#include <gtest/gtest.h>

#include "PhotoFixture.h"
#include "driving/CarFinderComponents.h"
#include "driving/HoldToHide.h"
#include "photo/PhotoCamera.h"
#include "photo/PhotoMode.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/ui/CanvasGroup.h"

namespace kc::test {
namespace {

class PhotoScene : public PhotoWorld {
 protected:
  void SetUp() override {
    Entity* hud = w.CreateEntity("DriveCanvas");
    sceneUi = hud->AddComponent<CanvasGroup>();
    fader = hud->AddComponent<HoldToHide>();
    photo = hud->AddComponent<PhotoMode>();
    buttonOn = w.CreateEntity("PhotoButton", hud);
    buttonOff = w.CreateEntity("ExitPhoto", hud);
    filters = w.CreateEntity("Filters", hud);
    buttonOff->SetActive(false);
    filters->SetActive(false);

    driving = w.CreateEntity("Main Camera");
    driving->AddComponent<Camera>();
    photoCam = w.CreateEntity("PhotoCamera");
    photoCam->AddComponent<Camera>();
    photoCam->AddComponent<PhotoCamera>();
    effect = photoCam->AddComponent<PostProcessing>();
    effect->SetEnabled(false);
    photoCam->SetActive(false);
    skyPhoto = w.CreateEntity("SkyCameraPhoto")->AddComponent<Camera>();
    skyPhoto->SetEnabled(false);
    sky = w.CreateEntity("SkyCamera")->AddComponent<Camera>();

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    carUi = w.CreateEntity("CarCanvas", car)->AddComponent<CanvasGroup>();
    finder = car->AddComponent<CarFinderComponents>();
    fader->SceneUI = sceneUi;
    fader->CarUI = carUi;

    photo->Camera = driving;
    photo->PhotoCamera = photoCam;
    photo->SkyCameraPhoto = skyPhoto;
    photo->SkyCamera = sky;
    photo->ButtonON = buttonOn;
    photo->ButtonOFF = buttonOff;
    photo->FiltersPanel = filters;
    for (int i = 0; i < PhotoMode::kFilters; ++i)
      photo->filters[static_cast<size_t>(i)] =
          w.assets().Load<PostProcessProfile>("postfx/photo/Filter" + std::to_string(i + 1) + ".post");
    Frame();
  }

  void ExpectPhotoMode(bool on) {
    SCOPED_TRACE(on ? "photo mode on" : "photo mode off");
    EXPECT_EQ(photo->isOn(), on);
    EXPECT_EQ(buttonOn->activeSelf(), !on);
    EXPECT_EQ(buttonOff->activeSelf(), on);
    EXPECT_EQ(driving->activeSelf(), !on);
    EXPECT_EQ(photoCam->activeSelf(), on);
    EXPECT_EQ(skyPhoto->enabled(), on);
    EXPECT_EQ(sky->enabled(), !on);
    EXPECT_EQ(AudioListener::IsPaused(w), on);
  }

  CanvasGroup *sceneUi, *carUi;
  HoldToHide* fader;
  PhotoMode* photo;
  Entity *buttonOn, *buttonOff, *filters, *driving, *photoCam, *car;
  PostProcessing* effect;
  Camera *skyPhoto, *sky;
  CarFinderComponents* finder;
};

TEST_F(PhotoScene, TheCarsButtonSwitchesItOnAndLeavingBringsEverythingBack) {
  ASSERT_EQ(finder->PhotoModePanel.get(), &photo->entity());
  ExpectPhotoMode(false);
  finder->ShowPhotoMode();
  ExpectPhotoMode(true);
  EXPECT_FLOAT_EQ(carUi->alpha, 0);  // the car's controls go, the scene's stay
  EXPECT_FALSE(carUi->blocksRaycasts);
  EXPECT_FLOAT_EQ(sceneUi->alpha, 1);
  Frame();
  EXPECT_EQ(photoCam->GetComponent<PhotoCamera>()->CarTarget.get(), car);

  photo->Pause();
  EXPECT_FLOAT_EQ(w.time().timeScale, 0);
  photo->PhotoModeOFF();
  ExpectPhotoMode(false);
  EXPECT_FLOAT_EQ(w.time().timeScale, 1);
  EXPECT_FLOAT_EQ(carUi->alpha, 1);
  EXPECT_TRUE(carUi->blocksRaycasts);
  EXPECT_FLOAT_EQ(sceneUi->alpha, 1);
}

TEST_F(PhotoScene, LeavingRestoresTheTimeScaleItFoundAndPauseAndResumeStandAlone) {
  w.time().timeScale = 0.5f;
  photo->PhotomodeON();
  photo->Pause();
  photo->PhotomodeON();  // pressed twice: still the time scale from before
  photo->Resume();
  EXPECT_FLOAT_EQ(w.time().timeScale, 1);
  photo->PhotoModeOFF();
  EXPECT_FLOAT_EQ(w.time().timeScale, 0.5f);
  // Outside photo mode Pause and Resume work too, and leaving again changes nothing.
  photo->Pause();
  EXPECT_FLOAT_EQ(w.time().timeScale, 0);
  photo->PhotoModeOFF();
  EXPECT_FLOAT_EQ(w.time().timeScale, 0);
  photo->Resume();
  EXPECT_FLOAT_EQ(w.time().timeScale, 1);
}

TEST_F(PhotoScene, FilterButtonsSetThePresetAndLogItsNumber) {
  photo->PhotomodeON();
  photo->EnablePostProccesing();
  EXPECT_TRUE(effect->enabled());
  EXPECT_TRUE(filters->activeSelf());
  w.log().Clear();
  for (int i = 0; i < PhotoMode::kFilters; ++i) {
    photo->FilterSwitchet(i);
    ASSERT_NE(effect->profile, nullptr);
    EXPECT_EQ(effect->profile, photo->filters[static_cast<size_t>(i)]);
    EXPECT_EQ(w.log().Lines().back().text, "filter" + std::to_string(i + 1));
  }
  EXPECT_EQ(w.log().Lines().size(), 6u);
  for (int bad : {6, -1, 100}) {
    photo->FilterSwitchet(bad);
    EXPECT_EQ(effect->profile, photo->filters[5]) << bad;
  }
  EXPECT_EQ(w.log().Lines().size(), 6u);
  // The filter switch hides the panel and turns the effect off again.
  photo->EnablePostProccesing();
  EXPECT_FALSE(effect->enabled());
  EXPECT_FALSE(filters->activeSelf());
  // A panel whose parent is hidden counts as hidden: it is shown.
  filters->transform().SetParent(&buttonOn->transform());
  buttonOn->SetActive(false);
  filters->SetActive(true);
  photo->EnablePostProccesing();
  EXPECT_TRUE(filters->activeSelf());
}

TEST_F(PhotoScene, TheSixFiltersAreSixDifferentLooks) {
  const char* names[] = {"Vivid", "Noir", "Sepia", "Frost", "Dream", "Cinema"};
  std::vector<PostProcessSettings> seen;
  for (const auto& f : photo->filters) {
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, names[seen.size()]);  // read from its file, not a stand-in
    const PostProcessSettings& s = f->settings;
    EXPECT_TRUE(s.NeedsComposite()) << f->name;
    for (const PostProcessSettings& o : seen) {
      const bool same = o.bloom == s.bloom && o.colorTint == s.colorTint && o.vignette == s.vignette &&
                        o.vignetteColor == s.vignetteColor && o.brightness == s.brightness &&
                        o.contrast == s.contrast && o.saturation == s.saturation;
      EXPECT_FALSE(same) << f->name;
    }
    seen.push_back(s);
  }
}

}  // namespace
}  // namespace kc::test
