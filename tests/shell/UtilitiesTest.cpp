// The small utilities: environment variants with their reflections, button sounds, the
// camera-facing sprite, the frame-rate switch, the web-page button and the raycast filter.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Window.h"
#include "shell/BilboardRender.h"
#include "shell/ButtonSound.h"
#include "shell/ChangeEnvironment.h"
#include "shell/IgnoreUiRaycastWhenInactive.h"
#include "shell/URL.h"
#include "shell/fps.h"

namespace kc::test {
namespace {

constexpr float kFrame = 0.02f;

// One digit per entity in list order, 1 for active: "010" means only the second is shown. Each
// reference is dereferenced, so all must still be alive.
std::string Shown(const std::vector<EntityRef>& list) {
  std::string s;
  for (const EntityRef& r : list) s += r->activeSelf() ? '1' : '0';
  return s;
}

TEST(ChangeEnvironment, ShowsExactlyTheChosenVariantWithItsReflection) {
  World w;
  auto* env = w.CreateEntity("Environments")->AddComponent<ChangeEnvironment>();
  for (int i = 0; i < 3; ++i) {
    env->environment.push_back(w.CreateEntity("Env" + std::to_string(i)));
    auto cube = std::make_shared<Cubemap>();
    // Intensities 1, 2 and 3 let a cube be recognised later by its value alone.
    cube->intensity = static_cast<float>(i + 1);
    env->Reflection.push_back(cube);
  }
  ASSERT_TRUE(w.CallOperation(*env, "ChangeEnvironmentVoid", Value(1)));
  EXPECT_EQ(Shown(env->environment), "010");
  EXPECT_EQ(w.System<RenderSettings>().customReflection, env->Reflection[1]);
  env->ChangeEnvironmentVoid(1);  // the same twice
  EXPECT_EQ(Shown(env->environment), "010");
  env->ChangeEnvironmentVoid(2);
  EXPECT_EQ(Shown(env->environment), "001");

  // Outside either list: nothing changes.
  env->Reflection.pop_back();
  // With three variants and now two reflections, 2 is outside only the reflection list, while 3
  // and -1 are outside both. The first shows that both lists are checked before anything is
  // switched.
  for (int bad : {2, 3, -1}) {
    env->ChangeEnvironmentVoid(bad);
    EXPECT_EQ(Shown(env->environment), "001") << bad;
  }
  // Intensity 3 marks the cube of index 2, which pop_back() has just taken off the list, so the
  // settings must keep it alive themselves.
  EXPECT_FLOAT_EQ(w.System<RenderSettings>().customReflection->intensity, 3) << "still the last good choice";
}

TEST(ButtonSound, PlaysTheChosenClipFromTheStartAndIgnoresIndicesOutsideTheList) {
  World w;
  Entity* e = w.CreateEntity("Sounds");
  auto* src = e->AddComponent<AudioSource>();
  src->playOnAwake = false;
  auto* bs = e->AddComponent<ButtonSound>();
  bs->Source = src;
  // Clip 0 lasts 1 s and clip 1 lasts 2 s, so clip 1 is still playing after the half second run
  // below.
  for (int i = 0; i < 2; ++i) bs->Clips.push_back(AudioClip::Silent(1.0f + i, AudioSystem::kOutputRate));
  w.Frame(kFrame);

  ASSERT_TRUE(w.CallOperation(*bs, "MakeSound", Value(1)));
  EXPECT_EQ(src->clip, bs->Clips[1]);
  EXPECT_TRUE(src->isPlaying());
  for (int i = 0; i < 10; ++i) w.Frame(0.05f);
  ASSERT_GT(src->time(), 0.3f);
  bs->MakeSound(0);  // cuts the playing sound off
  EXPECT_EQ(src->clip, bs->Clips[0]);
  // A time of zero shows that the new clip starts over instead of carrying on from the position of
  // the old one.
  EXPECT_NEAR(src->time(), 0, 1e-6);
  // A bad index must leave the current clip playing, not merely avoid switching to another.
  for (int bad : {2, -1, 99}) {
    bs->MakeSound(bad);
    EXPECT_EQ(src->clip, bs->Clips[0]) << bad;
    EXPECT_TRUE(src->isPlaying()) << bad;
  }
  bs->Source = nullptr;
  bs->MakeSound(1);  // no source: nothing to play on
}

TEST(BilboardRender, FacesWhereTheMainCameraLooks) {
  World w;
  Entity* cam = w.CreateEntity("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform().SetLocalEulerAngles({20, 135, 0});
  Entity* sprite = w.CreateEntity("Sprite");
  sprite->AddComponent<BilboardRender>();
  w.Frame(kFrame);
  // A quaternion and its negative are the same rotation, hence the absolute value. A result above
  // 0.99999 means the two differ by roughly half a degree at most.
  EXPECT_GT(std::abs(glm::dot(sprite->transform().rotation(), cam->transform().rotation())), 0.99999f);
  // Turning the camera a second time shows that the sprite follows it on later frames and is not
  // aligned just once.
  cam->transform().SetLocalEulerAngles({0, -40, 0});
  w.Frame(kFrame);
  EXPECT_GT(std::abs(glm::dot(sprite->transform().rotation(), cam->transform().rotation())), 0.99999f);
}

TEST(fps, TurnsVerticalSyncOffAndPacesToSixtyWhenCreated) {
  World w;
  Entity* e = w.CreateEntity("Fps");
  // Inactive before the component is added, so adding it must not yet touch the window; vertical
  // sync is still on at the next check.
  e->SetActive(false);
  e->AddComponent<fps>();
  EXPECT_TRUE(w.System<Window>().vsync());
  // No frame is run after this, so the settings must change during activation itself.
  e->SetActive(true);  // created: before any start
  EXPECT_FALSE(w.System<Window>().vsync());
  EXPECT_EQ(w.System<Window>().targetFrameRate(), 60);
}

TEST(URL, OpensOnlyWebAddressesAndNeverFromAHeadlessWorld) {
  World w;
  auto* u = w.CreateEntity("Link")->AddComponent<URL>();
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(u->url.rfind("https://", 0), 0u) << "the default is a web address";
  ASSERT_TRUE(w.CallOperation(*u, "ClickToURL"));
  EXPECT_TRUE(w.log().Contains("web address \"" + u->url + "\" (not opened: running without a window)"));
  u->url = "file:///etc/passwd";
  u->ClickToURL();
  EXPECT_TRUE(
      w.log().Contains("not opening \"file:///etc/passwd\": only http:// and https:// addresses are opened"));
}

TEST(IgnoreUiRaycastWhenInactive, TakesTouchesOnlyWhileActiveInTheHierarchy) {
  World w;
  Entity* panel = w.CreateEntity("Panel");
  auto* f = w.CreateEntity("Button", panel)->AddComponent<IgnoreUiRaycastWhenInactive>();
  EXPECT_TRUE(f->IsRaycastLocationValid({10, 10}));
  // Only the parent is switched off. The button's own flag is untouched, so the answer has to come
  // from the whole chain above it.
  panel->SetActive(false);
  EXPECT_FALSE(f->IsRaycastLocationValid({10, 10}));
}

}  // namespace
}  // namespace kc::test
