// The HUD faders on two canvas groups: fade steps and their end, Show in the middle,
// two fades at once, the car's canvas found again after a replacement, the instant
// hides, and the menu fader's countdown and log lines.
#include <gtest/gtest.h>

#include <functional>

#include "DrivingFixture.h"
#include "driving/HoldToHide.h"
#include "driving/HoldToHideMenu.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/ui/CanvasGroup.h"

namespace kc::test {
namespace {

// Builds the fader under test together with the groups it fades. The members initialise in the
// order they are declared, each from the ones above it, so the world must stay first. The
// constructor hands over the groups before it runs one frame, and times in the tests count from
// that frame. With carCanvas false the fader starts with no car group and has to look for one
// itself.
template <class Fader>
struct Hud {
  World w;
  Entity* canvas = w.CreateEntity("DriveCanvas");
  CanvasGroup* scene = canvas->AddComponent<CanvasGroup>();
  CanvasGroup* car = nullptr;
  Fader* fader = canvas->AddComponent<Fader>();

  explicit Hud(bool carCanvas = true) {
    fader->SceneUI = scene;
    if (carCanvas) {
      car = MakeCarCanvas("Car");
      fader->CarUI = car;
    }
    w.Frame(kFrame);
  }
  // The group sits on a child named "CarCanvas" under a root named after the car. The fader finds
  // it by the child's name, so the car's own name may change.
  CanvasGroup* MakeCarCanvas(const std::string& carName) {
    Entity* c = w.CreateEntity(carName);
    return w.CreateEntity("CarCanvas", c)->AddComponent<CanvasGroup>();
  }
  // Counts every routine running in the world, not only fades. It works as a fade count because
  // nothing else is running where the tests read it.
  size_t fades() { return w.routines().runningCount(); }
};

TEST(HoldToHide, FadeTakesThirteenStepsAndThenEnds) {
  Hud<HoldToHide> h;
  ASSERT_TRUE(h.w.CallOperation(*h.fader, "Hide"));
  EXPECT_NEAR(h.scene->alpha, 0.92f, 1e-5) << "the first step at once";
  EXPECT_NEAR(h.car->alpha, 0.92f, 1e-5);
  // A step takes 0.08 off the alpha and they come 0.1 s apart. The first falls at 0 s and the
  // twelfth at 1.1 s, which leaves 1 - 12 * 0.08 = 0.04. The thirteenth, at 1.2 s, would go below
  // zero, so the alpha is held at 0.
  RunFor(h.w, 1.14f);
  EXPECT_GT(h.scene->alpha, 0.0f) << "twelve steps leave a little";
  RunFor(h.w, 0.1f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 0);
  EXPECT_FLOAT_EQ(h.car->alpha, 0);
  EXPECT_EQ(h.fades(), 1u) << "it ends on the step that finds both gone";
  RunFor(h.w, 0.1f);
  EXPECT_EQ(h.fades(), 0u);
  EXPECT_TRUE(h.scene->blocksRaycasts) << "a faded HUD still takes touches";
}

TEST(HoldToHide, ShowHalfWayStopsTheFadeForGood) {
  Hud<HoldToHide> h;
  // The fade itself leaves this flag alone, so it is cleared here by hand to show that Show sets
  // it again.
  h.scene->blocksRaycasts = false;
  h.fader->Hide();
  RunFor(h.w, 0.5f);
  ASSERT_LT(h.scene->alpha, 0.7f);
  h.fader->Show();
  EXPECT_FLOAT_EQ(h.fader->delay, 5);
  // Longer than a whole fade, so a routine that survived Show would have pulled the alpha down by
  // now.
  RunFor(h.w, 2.0f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 1);
  EXPECT_FLOAT_EQ(h.car->alpha, 1);
  EXPECT_TRUE(h.scene->blocksRaycasts);
  EXPECT_EQ(h.fades(), 0u);
}

TEST(HoldToHide, TwoHidesFadeTwiceAsFastAndBothEnd) {
  Hud<HoldToHide> h;
  h.fader->Hide();
  h.fader->Hide();
  // Both first steps run at once on the same group: 1 - 2 * 0.08 = 0.84. Seven rounds make
  // fourteen steps, more than the thirteen that empty the group.
  EXPECT_NEAR(h.scene->alpha, 0.84f, 1e-5);
  RunFor(h.w, 0.65f);  // seven steps of two fades
  EXPECT_FLOAT_EQ(h.scene->alpha, 0);
  RunFor(h.w, 0.2f);
  EXPECT_EQ(h.fades(), 0u);
  // Show stops every fade that runs, not only the last one.
  h.fader->Hide();
  h.fader->Hide();
  h.fader->Show();
  RunFor(h.w, 0.5f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 1);
}

TEST(HoldToHide, FindsTheCarsCanvasAfterStartAndAgainAfterAReplacement) {
  Hud<HoldToHide> h(false);
  RunFor(h.w, 1.0f);
  CanvasGroup* first = h.MakeCarCanvas("Car");
  // The canvas exists by now but the search is not due yet. The fader looks once its wait is over,
  // so a car spawned up to about a second after the start is still picked up.
  EXPECT_EQ(h.fader->CarUI.get(), nullptr);
  RunFor(h.w, 0.15f);  // 1.1 s after the start
  EXPECT_EQ(h.fader->CarUI.get(), first);

  // The spawner replaced the car.
  h.w.Destroy(&first->entity().Root());
  CanvasGroup* second = h.MakeCarCanvas("Car2");
  ASSERT_TRUE(h.w.CallOperation(*h.fader, "RestartHoldHide"));
  EXPECT_TRUE(h.w.log().Contains("callfin")) << "at once";
  // The restarted search has a wait of its own, and these two runs bracket its end between 1.16
  // and 1.22 s after the call.
  RunFor(h.w, 1.16f);
  EXPECT_NE(h.fader->CarUI.get(), second);
  RunFor(h.w, 0.06f);
  EXPECT_EQ(h.fader->CarUI.get(), second);
}

TEST(HoldToHide, HudWithoutACarCanvasFadesTheSceneControlsAndEnds) {
  Hud<HoldToHide> h(false);
  RunFor(h.w, 1.2f);
  EXPECT_TRUE(h.w.log().Contains(
      "HoldToHide: no \"CarCanvas\" with a canvas group found; the car's controls stay as they are"));
  h.fader->Hide();
  // A missing car group has to count as already gone. If the fade waited for it, the routine would
  // never end and the count below would stay at 1.
  RunFor(h.w, 1.5f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 0);
  EXPECT_EQ(h.fades(), 0u);
}

// The instant hides and shows, each from a HUD that is half-way through a fade.
struct Instant {
  // Name passed to CallOperation, also used as the suffix of the test's name, so it has to be
  // unique and made of letters, digits or underscores.
  const char* op;
  float sceneAlpha;  // < 0: left as the fade had it
  bool sceneTouch;
  float carAlpha;
  bool carTouch;
  // True when a fade already running must keep lowering the scene group after the operation.
  bool fadeGoesOn;
};

class HoldToHideInstant : public ::testing::TestWithParam<Instant> {};

TEST_P(HoldToHideInstant, SetsTheGroupsAndStopsOrKeepsTheFade) {
  const Instant& c = GetParam();
  Hud<HoldToHide> h;
  // Each flag starts opposite to what the operation must leave.
  h.scene->blocksRaycasts = !c.sceneTouch;
  h.car->blocksRaycasts = !c.carTouch;
  h.fader->Hide();
  RunFor(h.w, 0.3f);
  // The alpha reached so far, for the operation that must leave the scene group untouched.
  const float mid = h.scene->alpha;
  ASSERT_TRUE(h.w.CallOperation(*h.fader, c.op));
  EXPECT_FLOAT_EQ(h.scene->alpha, c.sceneAlpha < 0 ? mid : c.sceneAlpha);
  EXPECT_FLOAT_EQ(h.car->alpha, c.carAlpha);
  EXPECT_EQ(h.scene->blocksRaycasts, c.sceneTouch);
  EXPECT_EQ(h.car->blocksRaycasts, c.carTouch);
  const float after = h.scene->alpha;
  // Time for about three more steps, enough to tell a running fade from a stopped one.
  RunFor(h.w, 0.3f);
  if (c.fadeGoesOn)
    EXPECT_LT(h.scene->alpha, after) << "the fade runs on";
  else
    EXPECT_FLOAT_EQ(h.scene->alpha, after) << "the fade stopped";
}

// ShowOnlyGui and Show leave the same alphas and flags and differ only in the fade: after
// ShowOnlyGui it goes on from 1 and dims the HUD again. DisableUI is the one that hides the car
// group alone, hence the -1.
INSTANTIATE_TEST_SUITE_P(Ops, HoldToHideInstant,
                         ::testing::Values(Instant{"ShowOnlyGui", 1, true, 1, true, true},
                                           Instant{"DisableOnlyGui", 0, false, 0, false, false},
                                           Instant{"DisableUI", -1, true, 0, false, false},
                                           Instant{"DisableUIforHeli", 0, false, 0, false, false},
                                           Instant{"Show", 1, true, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST(HoldToHide, PauseStopsGameTime) {
  Hud<HoldToHide> h;
  h.fader->Pause();
  EXPECT_FLOAT_EQ(h.w.time().timeScale, 0);
}

TEST(HoldToHideMenu, FadeStartsOneSecondAfterHideWithTheDelayThatShowSets) {
  Hud<HoldToHideMenu> h;
  h.fader->Show();
  EXPECT_TRUE(h.w.log().Contains("ShowUI"));
  EXPECT_FLOAT_EQ(h.fader->delay, 5);
  h.fader->Hide();
  // A delay of 5 takes one second to count down, so the fade must start between 0.98 and 1.02 s
  // after Hide.
  RunFor(h.w, 0.98f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 1);
  EXPECT_FALSE(h.w.log().Contains("StartHide"));
  RunFor(h.w, 0.04f);
  EXPECT_TRUE(h.w.log().Contains("StartHide"));
  EXPECT_NEAR(h.scene->alpha, 0.92f, 1e-5);
  RunFor(h.w, 1.5f);
  EXPECT_FLOAT_EQ(h.scene->alpha, 0);
  // Fourteen steps in all: thirteen that lower the alpha and one that finds both groups gone. The
  // first is logged as StartHide, which leaves thirteen.
  EXPECT_EQ(h.w.log().Count("Hide"), 13) << "every step after the first";
  EXPECT_EQ(h.w.log().Count("MaxHide"), 1);
  EXPECT_EQ(h.fades(), 0u);
}

TEST(HoldToHideMenu, WithNoDelayTheFadeStartsAtOnceAndShowRestartsACountingTimer) {
  Hud<HoldToHideMenu> h;
  // The delay is still zero because Show, which sets it to 5, has not been called yet.
  h.fader->Hide();
  EXPECT_TRUE(h.w.log().Contains("StartHide"));
  EXPECT_NEAR(h.scene->alpha, 0.92f, 1e-5);

  h.fader->Show();  // delay 5 again, fade stopped
  h.scene->blocksRaycasts = false;
  h.car->blocksRaycasts = false;
  h.fader->Show();
  EXPECT_TRUE(h.scene->blocksRaycasts);
  EXPECT_FALSE(h.car->blocksRaycasts) << "the menu leaves the car group's flag";
  // The first Hide already logged StartHide, so the old lines must go before the checks below can
  // mean anything.
  h.w.log().Clear();
  h.fader->Hide();
  RunFor(h.w, 0.5f);
  h.fader->Show();  // while the timer counts: it starts again from 5
  // This ends 1.4 s after Hide but only 0.9 s after Show. Without the restart the fade would have
  // begun at 1 s. Hide is not called again, so the StartHide that follows comes from the same
  // countdown.
  RunFor(h.w, 0.9f);
  EXPECT_FALSE(h.w.log().Contains("StartHide"));
  RunFor(h.w, 0.2f);
  EXPECT_TRUE(h.w.log().Contains("StartHide"));
}

TEST(HoldToHideMenu, ADelayThatDoesNotLandOnZeroStillEnds) {
  Hud<HoldToHideMenu> h;
  // Not a whole number of countdown steps, so the timer passes zero without ever equalling it. A
  // test for exactly zero would count on for ever.
  h.fader->delay = 0.3f;
  h.fader->Hide();
  RunFor(h.w, 0.25f);
  EXPECT_TRUE(h.w.log().Contains("StartHide"));
}

TEST(HoldToHideMenu, InstantHidesStopTheFade) {
  Hud<HoldToHideMenu> h;
  h.fader->Hide();
  RunFor(h.w, 0.3f);
  h.fader->DisableUI();
  EXPECT_FLOAT_EQ(h.car->alpha, 0);
  // DisableUI hides the car group at once and stops the fade, so the scene group stays at this
  // half-faded value until DisableUIforHeli clears it too.
  const float mid = h.scene->alpha;
  RunFor(h.w, 0.5f);
  EXPECT_FLOAT_EQ(h.scene->alpha, mid);
  h.fader->DisableUIforHeli();
  EXPECT_FLOAT_EQ(h.scene->alpha, 0);
  h.fader->Pause();
  EXPECT_FLOAT_EQ(h.w.time().timeScale, 0);
}

}  // namespace
}  // namespace kc::test
