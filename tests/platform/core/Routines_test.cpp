// Routines and delayed calls: waits in game and real time, stopping, and ends.
#include "CoreFixture.h"
#include "platform/core/RoutineScheduler.h"
#include "support/TestComponent.h"

namespace kc::test {
namespace {

class Waiter : public Component {
 public:
  Journal log;
  RoutineHandle handle;
  static void Describe(Schema<Waiter>& s) {
    s.Op("Ding", &Waiter::Ding);
    s.Op("Count", &Waiter::Count);
  }
  // The frame number in the entry pins the exact frame of the call. SetUp uses up frame 1, so the
  // n-th frame run by a test is number n + 1.
  void Ding() { log.push_back("ding@" + std::to_string(world().time().frameCount)); }
  // Logs before each wait, so the first entry appears inside StartRoutine. After the last entry
  // one more frame is needed for the loop to end.
  Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("count" + std::to_string(i));
      co_await NextFrame();
    }
  }
  Routine Game(float s) {
    co_await WaitSeconds(s);
    log.push_back("game@" + std::to_string(world().time().frameCount));
  }
  Routine Real(float s) {
    co_await WaitRealSeconds(s);
    log.push_back("real@" + std::to_string(world().time().frameCount));
  }
  Routine Forever() {
    for (int i = 0;; ++i) {
      log.push_back("tick" + std::to_string(i));
      co_await NextFrame();
    }
  }
  // The first wait gives the caller time to store the handle that StartRoutine returns. Stopping
  // does not cut the running step short: the code continues to its next co_await and is not
  // resumed from there.
  Routine StopsItself() {
    co_await NextFrame();
    log.push_back("before");
    StopRoutine(handle);
    log.push_back("after stop, same step");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Child() {
    co_await NextFrame();
    log.push_back("child done");
  }
  Routine Parent() {
    log.push_back("parent starts");
    co_await Child();
    log.push_back("parent resumes");
  }
  Routine Fails() {
    // Waiting first makes the exception surface inside a frame rather than in the StartRoutine
    // call.
    co_await NextFrame();
    throw std::runtime_error("flat tyre");
  }
  // The predicate keeps the pointer, so the flag must live as long as the routine waits.
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(world().time().frameCount));
  }
};
KC_TEST_COMPONENT(Waiter);

struct RoutineTest : ::testing::Test {
  World w;
  Waiter* c = nullptr;
  void SetUp() override {
    c = w.CreateEntity("W")->AddComponent<Waiter>();
    // The zero delta completes Start without using up any game time, so waits are measured from
    // zero.
    w.Frame(0.0f);  // frame 1: Start
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) w.Frame(dt);
  }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOnceAFrame) {
  c->StartRoutine(c->Count(3));
  EXPECT_EQ(c->log, Journal{"count0"});
  Frames(1);
  EXPECT_EQ(c->log, (Journal{"count0", "count1"}));
  Frames(5);
  EXPECT_EQ(c->log, (Journal{"count0", "count1", "count2"}));
  EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
  c->StartRoutine(c->Game(0.5f));
  c->StartRoutine(c->Real(0.5f));
  w.time().timeScale = 0;
  // Runs frames 2 to 11. Real time here is the delta passed to Frame, so 0.5 s is reached in frame
  // 6 even at time scale 0. The game-time wait has not advanced at all and needs frames 12 to 16.
  Frames(10);  // 1 real second, no game time
  EXPECT_EQ(c->log, Journal{"real@6"}) << "the real-time wait ends after 5 frames of 0.1 s";
  w.time().timeScale = 1;
  Frames(5);
  EXPECT_EQ(c->log.back(), "game@16");
}

TEST_F(RoutineTest, WaitSecondsIsExactOnFrameBoundaries) {
  c->StartRoutine(c->Game(1.0f));
  // 49 frames make 0.98 s. The 50th, frame 51, reaches 1.0 s and must end the wait there, without
  // rounding pushing it one frame further.
  Frames(49, 0.02f);
  EXPECT_TRUE(c->log.empty());
  Frames(1, 0.02f);
  EXPECT_EQ(c->log, Journal{"game@51"});
}

TEST_F(RoutineTest, StopByHandleAllAndByDeactivation) {
  RoutineHandle h = c->StartRoutine(c->Forever());
  Frames(1);
  c->StopRoutine(h);
  Frames(3);
  EXPECT_EQ(c->log, (Journal{"tick0", "tick1"}));
  EXPECT_FALSE(w.routines().IsRunning(h));

  c->log.clear();
  c->StartRoutine(c->Forever());
  c->StartRoutine(c->Count(10));
  c->StopAllRoutines();
  Frames(2);
  // Both routines ran their first step inside StartRoutine, before the stop; nothing follows it.
  EXPECT_EQ(c->log, (Journal{"tick0", "count0"}));

  c->log.clear();
  c->StartRoutine(c->Forever());
  c->entity().SetActive(false);
  c->entity().SetActive(true);
  Frames(3);
  EXPECT_EQ(c->log, Journal{"tick0"}) << "deactivation ends routines; reactivation does not restart them";

  // Disabling the component alone does not stop them.
  c->log.clear();
  c->StartRoutine(c->Forever());
  c->SetEnabled(false);
  Frames(2);
  // The component is disabled, yet its routine ticks in both frames, in contrast to deactivating
  // the entity above.
  EXPECT_EQ(c->log, (Journal{"tick0", "tick1", "tick2"}));
}

TEST_F(RoutineTest, StoppedFromInsideFinishesItsStep) {
  c->handle = c->StartRoutine(c->StopsItself());
  Frames(3);
  EXPECT_EQ(c->log, (Journal{"before", "after stop, same step"}));
  EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAChildRoutine) {
  c->StartRoutine(c->Parent());
  EXPECT_EQ(c->log, Journal{"parent starts"});
  Frames(1);
  // The child finishes in this frame and the parent goes on in the same one, without losing a
  // frame in between.
  EXPECT_EQ(c->log, (Journal{"parent starts", "child done", "parent resumes"}));
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndAFailingRoutineIsLogged) {
  c->StartRoutine(c->Fails());
  Frames(2);
  EXPECT_TRUE(w.log().Contains("routine of Waiter failed: flat tyre"));
  c->StartRoutine(c->Forever());
  w.Destroy(&c->entity());
  Frames(2);
  EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  c->StartRoutine(c->Until(&flag));
  // The predicate is false in frames 2 and 3; the flag is set between frames, so frame 4 is the
  // first to see it true.
  Frames(2);
  EXPECT_TRUE(c->log.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(c->log, Journal{"until@4"});
}

TEST_F(RoutineTest, StartingOnAnInactiveEntityIsRefused) {
  c->entity().SetActive(false);
  RoutineHandle h = c->StartRoutine(c->Forever());
  // The handle tests false, and the empty log shows that the body did not even run to its first
  // wait.
  EXPECT_FALSE(h);
  EXPECT_TRUE(c->log.empty());
}

TEST_F(RoutineTest, OperationReturningARoutineStartsIt) {
  EXPECT_TRUE(w.CallOperation(*c, "Count", 2));
  EXPECT_EQ(c->log, Journal{"count0"});
}

TEST_F(RoutineTest, DelayedCallsByNameInGameTime) {
  c->Invoke("Ding", 0.25f);
  EXPECT_TRUE(c->IsInvoking("Ding"));
  // Two frames make 0.2 s, short of 0.25 s; the third makes 0.3 s, so the call comes in frame 4.
  Frames(2);
  EXPECT_TRUE(c->log.empty());
  Frames(1);
  EXPECT_EQ(c->log, Journal{"ding@4"});
  EXPECT_FALSE(c->IsInvoking("Ding"));

  c->log.clear();
  c->Invoke("Ding", 0.1f);
  c->CancelInvoke("Ding");
  Frames(3);
  EXPECT_TRUE(c->log.empty());

  w.time().timeScale = 0;
  c->Invoke("Ding", 0.1f);
  Frames(5);
  EXPECT_TRUE(c->log.empty()) << "paused game time holds delayed calls";
  w.time().timeScale = 1;
  // The paused frames counted for nothing, so this one frame of 0.1 s covers the whole delay.
  Frames(1);
  EXPECT_EQ(c->log.size(), 1u);

  c->Invoke("NoSuchOperation", 0.1f);
  EXPECT_TRUE(w.log().Contains("Invoke: Waiter has no operation \"NoSuchOperation\""));
}

TEST_F(RoutineTest, DelayedCallsOutliveDeactivationButNotDestruction) {
  c->Invoke("Ding", 0.1f);
  c->entity().SetActive(false);
  Frames(2);
  // The call still arrives on an inactive entity, whereas deactivation ends routines.
  EXPECT_EQ(c->log.size(), 1u);
  c->Invoke("Ding", 0.1f);
  w.Destroy(&c->entity());
  Frames(3);  // would crash or log if the call reached a destroyed component
  // After the destroy only the world's log is read, because c no longer points to a live
  // component.
  EXPECT_FALSE(w.log().Contains("failed"));
}

}  // namespace
}  // namespace kc::test
