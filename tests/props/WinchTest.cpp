// The winch: a 100 kg load hanging 10 m under an anchor. The rope holds it, pulling up
// shortens the rope (but adds nothing once the load moves at liftSpeed), letting down
// lengthens it by lowerSpeed / 80 a step, and a cut lets the load fall for good.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PropsFixture.h"
#include "platform/core/Format.h"
#include "platform/render/LineRenderer.h"
#include "props/winch.h"

namespace kc::test {
namespace {

// The anchor has no Rigidbody, so it stays at y = 30 and only the load moves.
struct WinchScene {
  World w;
  Entity* anchor = nullptr;
  Entity* load = nullptr;
  Rigidbody* body = nullptr;
  winch* wn = nullptr;
  LineRenderer* rope = nullptr;

  explicit WinchScene(bool withAnchor = true) {
    anchor = w.CreateEntity("Helicopter");
    anchor->transform().SetPosition({0, 30, 0});
    load = w.CreateEntity("Load");
    load->transform().SetPosition({0, 20, 0});
    body = load->AddComponent<Rigidbody>();
    body->mass = 100;
    load->AddComponent<BoxCollider>()->size = {1, 1, 1};
    rope = load->AddComponent<LineRenderer>();
    wn = load->AddComponent<winch>();
    // Without it the anchor entity still exists, so Length() works, but the winch has nothing to
    // hang from.
    if (withAnchor) wn->Helicopter = anchor;
    w.Frame(kFrame);  // starts: the rope is hooked on at 10 m
  }
  // The real distance, as against the winch's lastDistance, which is the length of the rope. The
  // two differ while the rope is slack.
  float Length() const { return glm::distance(load->transform().position(), anchor->transform().position()); }
  // The furthest and nearest the load comes over some seconds.
  std::pair<float, float> Range(float seconds) {
    // Start values that the first frame replaces; a time shorter than one frame would return them
    // as they are.
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      w.Frame(kFrame);
      lo = std::min(lo, Length());
      hi = std::max(hi, Length());
    }
    return {lo, hi};
  }
};

TEST(winch, TheRopeHoldsTheLoadAtItsLengthAndIsDrawnFromLoadToAnchor) {
  WinchScene s;
  EXPECT_NEAR(s.wn->lastDistance, 10, 1e-4);
  EXPECT_EQ(s.wn->anchor.get(), s.anchor);
  EXPECT_TRUE(s.rope->enabled());
  // A second for the load to settle on the rope before its bobbing is measured.
  RunFor(s.w, 1);
  auto [lo, hi] = s.Range(3);
  EXPECT_GT(lo, 9.7f);
  EXPECT_LT(hi, 10.4f) << "held, bobbing a little at the rope's end";
  // The winch writes this line when the rope pulls on the load; the slack-rope test counts it to
  // show that no force was added.
  EXPECT_GT(s.w.log().Count("DEBUUG"), 0u);
  ASSERT_EQ(s.rope->positionCount(), 2);
  EXPECT_NEAR(glm::distance(s.rope->GetPosition(0), s.load->transform().position()), 0, 1e-4);
  EXPECT_NEAR(glm::distance(s.rope->GetPosition(1), s.anchor->transform().position()), 0, 1e-4);
}

TEST(winch, ALoadStandingStillWithASlackRopeGetsNoForce) {
  WinchScene s;
  Entity* shelf = s.w.CreateEntity("Shelf");
  shelf->transform().SetPosition({0, 22, 0});  // top at 22.5: the load stands 7 m under the anchor
  shelf->AddComponent<BoxCollider>()->size = {4, 1, 4};
  // Half the 1 m box above the shelf's top of 22.5. That is 7 m below the anchor on a 10 m rope,
  // which leaves 3 m of slack.
  s.load->transform().SetPosition({0, 23, 0});
  s.body->SetVelocity(Vec3(0));
  RunFor(s.w, 1);
  // Drops what was logged while the load came to rest, so the count covers only the second in
  // which it stands still.
  s.w.log().Clear();
  RunFor(s.w, 1);
  EXPECT_EQ(s.w.log().Count("DEBUUG"), 0u);
  EXPECT_NEAR(glm::length(s.body->velocity), 0, 0.05f);
  EXPECT_NEAR(s.load->transform().position().y, 23, 0.05f);
}

TEST(winch, PullingUpShortensTheRopeButAddsNothingAtLiftSpeed) {
  WinchScene s;
  RunFor(s.w, 1);
  ASSERT_TRUE(s.w.CallOperation(*s.wn, "WinchUpPressed"));
  float fastest = 0;
  for (int i = 0; i < 50; ++i) {
    s.w.Frame(kFrame);
    fastest = std::max(fastest, glm::length(s.body->velocity));
  }
  EXPECT_GT(s.w.log().Count("up"), 0u);
  EXPECT_LT(s.Length(), 8) << "pulled up";
  // The small allowance is for rounding: the rope may be longer than the distance, but not
  // shorter.
  EXPECT_GE(s.wn->lastDistance + 1e-4f, s.Length())
      << "the rope follows the load up (slack while it is fast)";
  EXPECT_LT(s.wn->lastDistance, 8);
  EXPECT_LT(fastest, 4 + 2.1f) << "no pull is added at or above 4 m/s (one step's pull adds about 2 m/s)";

  // A load already rising at 5 m/s gets no lift that step.
  s.body->velocity = {0, 5, 0};
  // Cleared so that the count covers just the one step taken at 5 m/s.
  s.w.log().Clear();
  s.w.Frame(kFrame);
  EXPECT_EQ(s.w.log().Count("up"), 0u);
  EXPECT_LT(s.body->velocity.y, 5) << "only gravity acted";

  ASSERT_TRUE(s.w.CallOperation(*s.wn, "WinchUpReleased"));
  // Two seconds to come to rest, since the load is still rising when the button is let go.
  RunFor(s.w, 2);
  const float length = s.wn->lastDistance;
  auto [lo, hi] = s.Range(2);
  EXPECT_LT(hi, length + 0.4f) << "held at the new length";
  // Letting go must not give back the rope already wound in.
  EXPECT_LT(length, 8);
}

TEST(winch, LettingDownAddsLowerSpeedOver80EachStep) {
  WinchScene s;
  RunFor(s.w, 1);
  const float before = s.wn->lastDistance;
  ASSERT_TRUE(s.w.CallOperation(*s.wn, "WinchDownPressed"));
  // Cleared after the press and before the first step, so the log holds the lengths of the 50
  // steps and nothing earlier.
  s.w.log().Clear();
  RunFor(s.w, 1);  // 50 steps
  ASSERT_TRUE(s.w.CallOperation(*s.wn, "WinchDownReleased"));
  // 4 / 80 is 0.05 m a step, so 50 steps add 2.5 m: a rope of 10 m ends at 12.5 m.
  EXPECT_NEAR(s.wn->lastDistance, before + 50 * 4.0f / 80, 1e-3);
  // Only the first step logs the starting length; the next one already logs 0.05 m more.
  EXPECT_EQ(s.w.log().Count(FloatToString(before)), 1u) << "each step logs the length before it grows";
  RunFor(s.w, 2);
  auto [lo, hi] = s.Range(2);
  EXPECT_GT(lo, before + 2.5f - 0.4f) << "the load went down with the rope";
  EXPECT_LT(hi, before + 2.5f + 0.4f);
}

TEST(winch, ACutLetsTheLoadFallForGoodUntilTheRopeIsHookedOnAgain) {
  WinchScene s;
  RunFor(s.w, 1);
  ASSERT_TRUE(s.w.CallOperation(*s.wn, "WinchBreak"));
  // WinchBreak only asks for the cut; the next step carries it out.
  s.w.Frame(kFrame);
  EXPECT_TRUE(s.w.log().Contains("break"));
  EXPECT_EQ(s.wn->anchor.get(), nullptr);
  EXPECT_FALSE(s.rope->enabled());
  // The request is cleared once it has been carried out, so one call makes one cut.
  EXPECT_FALSE(s.wn->winchBreak);
  const float y = s.load->transform().position().y;
  RunFor(s.w, 1);
  EXPECT_LT(s.load->transform().position().y, y - 4) << "free fall, about 4.9 m in a second";
  EXPECT_FALSE(s.rope->enabled()) << "still cut";

  ASSERT_TRUE(s.w.CallOperation(*s.wn, "AttachRope"));
  EXPECT_TRUE(s.rope->enabled());
  // The new rope takes the present distance as its length, not the 10 m it had before, so the
  // fallen load is not pulled back up.
  EXPECT_NEAR(s.wn->lastDistance, s.Length(), 1e-4);
}

TEST(winch, WithoutAnAnchorThereIsNoRope) {
  WinchScene s(false);
  EXPECT_TRUE(s.w.log().Contains("no Helicopter to hang from"));
  // The press itself must do no harm without an anchor, and the steps after it must add no lift.
  s.wn->WinchUpPressed();
  RunFor(s.w, 0.5f);
  EXPECT_EQ(s.w.log().Count("up"), 0u);
  EXPECT_LT(s.load->transform().position().y, 20) << "it falls";
}

}  // namespace
}  // namespace kc::test
