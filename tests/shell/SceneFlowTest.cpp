// The scene-flow components in a World with a small asset folder of its own: the loading
// screen (its 9.5 s, the bar that follows the background load, a failed load), scene
// changes by button, key, timer and click, and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "shell/ChangeSceneWithReturn.h"
#include "shell/LoadingScreen.h"
#include "shell/Quit.h"
#include "shell/RestartScene.h"
#include "shell/level1.h"
#include "shell/timer.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

constexpr float kFrame = 0.02f;

// Adding 0.5 rounds to the nearest whole frame. Without it a quotient just below a whole number,
// as float division can give, would lose a frame; 9.4 s is meant to be 470 frames.
void RunFor(World& w, float seconds) {
  const int n = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < n; ++i) w.Frame(kFrame);
}

// Puts a comma before each entry but the first, so ManyEntities("M", 2) lists M0 and M1 in valid
// JSON and n = 0 gives an empty list.
std::string ManyEntities(const std::string& prefix, int n) {
  std::string s = R"({"entities": [)";
  for (int i = 0; i < n; ++i)
    s += std::string(i ? "," : "") + R"({"name": ")" + prefix + std::to_string(i) + R"("})";
  return s + "]}";
}

// A World on its own asset folder, standing in Garage. The folder is declared before the World, so
// it is destroyed after it.
struct Flow {
  AssetDir dir{"shell-flow"};
  std::unique_ptr<World> w;
  Flow() {
    // The order matters: Map is build index 1, which the level1 check relies on.
    dir.Write("scenes/build.json", R"({"scenes": ["Garage", "Map", "Broken"]})");
    dir.Write("scenes/Garage.json", R"({"entities": [{"name": "GarageRoot"}]})");
    // Large enough for the background load to be seen over several frames; the loading test also
    // looks for the last entity, M399.
    dir.Write("scenes/Map.json", ManyEntities("M", 400));
    // Listed in the build but naming an unknown component type, so it fails while loading rather
    // than when it is looked up.
    dir.Write("scenes/Broken.json",
              R"({"entities": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
    w = std::make_unique<World>(dir.Options());
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(w->scenes().LoadNow("Garage"));
  }
  std::string scene() const { return w->scenes().activeScene()->name(); }
};

// The Flow constructor has already loaded Garage, so these objects are made in that scene. The
// component sits on the root and not on the panel, so hiding the panel leaves its own entity
// active.
struct LoadingRig : Flow {
  Entity* ui = nullptr;
  Image* bar = nullptr;
  LoadingScreen* loading = nullptr;
  LoadingRig() {
    Entity* root = w->CreateEntity("Loading");
    loading = root->AddComponent<LoadingScreen>();
    ui = w->CreateEntity("LoadingPanel", root);
    ui->SetActive(false);
    bar = w->CreateEntity("Bar", ui)->AddComponent<Image>();
    bar->fillAmount = 0.7f;  // left over from an earlier load
    loading->LoadingScreenUI = ui;
    loading->LoadingBar = bar;
    w->Frame(kFrame);
  }
};

TEST(LoadingScreen, ShowsAnEmptyBarForNineAndAHalfSecondsThenFollowsTheLoad) {
  LoadingRig r;
  ASSERT_TRUE(r.w->CallOperation(*r.loading, "LoadScene", Value(std::string("Map"))));
  EXPECT_TRUE(r.ui->activeSelf());
  EXPECT_FLOAT_EQ(r.bar->fillAmount, 0);
  // 470 frames, 0.1 s short of the wait, so the load must not exist yet.
  RunFor(*r.w, 9.4f);
  EXPECT_FALSE(r.w->scenes().loadPending()) << "the load has not begun";
  EXPECT_FLOAT_EQ(r.bar->fillAmount, 0);
  EXPECT_EQ(r.loading->async(), nullptr);

  std::vector<float> fills;
  // The bar is destroyed with Garage while the loop runs; this reference then turns null where
  // r.bar would dangle.
  Ref<Image> bar(r.bar);
  // At most 400 frames, or 8 s, so a load that never finishes ends in the failed scene check below
  // instead of a hang.
  for (int i = 0; i < 400 && r.scene() == "Garage"; ++i) {
    r.w->Frame(kFrame);
    if (Image* b = bar.get()) fills.push_back(b->fillAmount);
  }
  ASSERT_EQ(r.scene(), "Map");
  EXPECT_NE(r.w->Find("M399"), nullptr);
  EXPECT_EQ(r.w->Find("GarageRoot"), nullptr);
  EXPECT_FALSE(bar) << "the loading screen went with its scene";
  ASSERT_GE(fills.size(), 4u) << "over several frames";
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  // Counts changes between neighbouring samples. In a sorted list that is one less than the number
  // of different values: 0, 0, 0.5, 0.9 gives 2, the least accepted.
  int distinct = 0;
  for (size_t i = 1; i < fills.size(); ++i) distinct += fills[i] != fills[i - 1];
  EXPECT_GE(distinct, 2) << "the bar moves";
  EXPECT_GT(fills.back(), 0.0f);
}

// Covers a scene that is in the build but cannot be read and a name that is not in the build at
// all; both must end the same way.
TEST(LoadingScreen, AFailedLoadHidesThePanelAndLeavesThePlayerInTheScene) {
  for (const char* target : {"Broken", "NotInTheBuild"}) {
    LoadingRig r;
    r.loading->StartRoutine(r.loading->LoadScene(target));
    // Outlasts the 9.5 s wait by 25 frames, in which the load has to start and fail.
    RunFor(*r.w, 10.0f);
    EXPECT_EQ(r.scene(), "Garage") << target;
    EXPECT_NE(r.w->Find("GarageRoot"), nullptr) << target;
    EXPECT_FALSE(r.ui->activeSelf()) << target;
    ASSERT_NE(r.loading->async(), nullptr);
    EXPECT_TRUE(r.loading->async()->failed);
    bool logged = false;
    for (const LogLine& l : r.w->log().Lines())
      logged = logged || (l.level == LogLevel::Error && l.text.find(target) != std::string::npos);
    EXPECT_TRUE(logged) << target;
  }
}

// Each block has its own Flow, since a successful change replaces the scene that held the
// component.
TEST(SceneChanges, ButtonKeyAndClickLoadTheirScenes) {
  {
    Flow f;
    auto* r = f.w->CreateEntity("Menu")->AddComponent<RestartScene>();
    r->Scene = "Map";
    ASSERT_TRUE(f.w->CallOperation(*r, "restart"));
    f.w->Frame(kFrame);
    EXPECT_EQ(f.scene(), "Map");
  }
  {
    Flow f;
    f.w->CreateEntity("Title")->AddComponent<ChangeSceneWithReturn>()->scene = "Map";
    RunFor(*f.w, 0.2f);
    EXPECT_EQ(f.scene(), "Garage");
    f.w->System<Input>().TapKey(KeyCode::Space);
    RunFor(*f.w, 0.1f);
    EXPECT_EQ(f.scene(), "Garage") << "another key does nothing";
    f.w->System<Input>().TapKey(KeyCode::Return);
    f.w->Frame(kFrame);
    EXPECT_EQ(f.scene(), "Map");
  }
  {
    Flow f;
    auto* l = f.w->CreateEntity("Start")->AddComponent<level1>();
    f.w->Frame(kFrame);
    l->OnPointerClick();
    f.w->Frame(kFrame);
    EXPECT_EQ(f.scene(), "Map") << "build index 1";
  }
}

// 9.9 s and then 10.1 s lie on either side of the ten-second mark. In the second World a time
// scale of 0 must leave the countdown at its full 10, even after 30 s of frames.
TEST(Timer, LoadsAfterTenSecondsOfGameTimeAndNeverWhilePaused) {
  Flow f;
  auto* t = f.w->CreateEntity("Splash")->AddComponent<timer>();
  t->LoadLevel = "Map";
  RunFor(*f.w, 9.9f);
  EXPECT_EQ(f.scene(), "Garage");
  RunFor(*f.w, 0.2f);
  EXPECT_EQ(f.scene(), "Map");

  Flow paused;
  auto* p = paused.w->CreateEntity("Splash")->AddComponent<timer>();
  p->LoadLevel = "Map";
  paused.w->time().timeScale = 0;
  RunFor(*paused.w, 30);
  EXPECT_EQ(paused.scene(), "Garage");
  EXPECT_FLOAT_EQ(p->Countdown, 10);
}

TEST(Timer, ANameOutsideTheBuildIsRefusedOnce) {
  Flow f;
  auto* t = f.w->CreateEntity("Splash")->AddComponent<timer>();
  t->Countdown = 0.1f;  // LoadLevel stays empty
  // The countdown runs out after about 5 of these 100 frames; the rest show that the refusal is
  // not logged again on each frame.
  RunFor(*f.w, 2);
  EXPECT_EQ(f.scene(), "Garage");
  EXPECT_EQ(f.w->log().Count("scene \"\" is not in the build list"), 1);
}

TEST(Quit, ItsKeyStopsTheGame) {
  World w;
  auto* q = w.CreateEntity("Quit")->AddComponent<Quit>();
  EXPECT_EQ(q->esc, KeyCode::Escape);
  w.Frame(kFrame);
  w.System<Input>().TapKey(KeyCode::Q);
  w.Frame(kFrame);
  EXPECT_FALSE(w.quitRequested());
  w.System<Input>().TapKey(KeyCode::Escape);
  w.Frame(kFrame);
  EXPECT_TRUE(w.quitRequested());
}

TEST(Quit, TheMenuButtonStopsTheGameToo) {
  World w;
  auto* q = w.CreateEntity("Quit")->AddComponent<Quit>();
  w.Frame(kFrame);
  EXPECT_FALSE(w.quitRequested());
  // The request must be visible straight after the call, with no frame in between.
  q->QuitGame();
  EXPECT_TRUE(w.quitRequested());
  EXPECT_EQ(w.log().Count("quit by the menu"), 1);
}

}  // namespace
}  // namespace kc::test
