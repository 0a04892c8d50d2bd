// Hooks, activation, the frame order and destruction.
#include <algorithm>

#include "CoreFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/core/RoutineScheduler.h"
#include "support/TestComponent.h"

namespace kc::test {

// Registers the names that other code looks up by string: Instantiate carries Name over to a
// clone, as the Instantiate test checks with "orig". The journal pointer and counter are not
// declared here.
void Recorder::Describe(Schema<Recorder>& s) {
  s.Field("Name", &Recorder::Name);
  s.Op("Ping", &Recorder::Ping);
  s.Op("Say", &Recorder::Say);
  s.Op("Add", &Recorder::Add);
}
KC_TEST_COMPONENT(Recorder);

namespace {

// Name and journal are set after AddComponent returns. On an active entity the creation hooks have
// run by then with a null journal, so they go unrecorded; a test that wants to see OnCreate must
// deactivate the entity first. The journal is kept by address and must outlive the component.
Recorder* AddRecorder(Entity* e, const std::string& name, Journal& j) {
  auto* r = e->AddComponent<Recorder>();
  r->Name = name;
  r->journal = &j;
  return r;
}

// Only hooks of interest, in order.
Journal Only(const Journal& j, std::initializer_list<const char*> hooks) {
  Journal out;
  // Looping over the lines on the outside keeps the journal's order, whatever order the hooks are
  // listed in. The dot is part of the suffix, so asking for "Update" accepts "r.Update" but not
  // "r.FixedUpdate" or "r.LateUpdate".
  for (auto& line : j)
    for (const char* h : hooks)
      if (line.size() > std::string(h).size() && line.ends_with(std::string(".") + h)) out.push_back(line);
  return out;
}

// A component that logs from a routine and from a delayed call, to place them in the frame.
class Phases : public Component {
 public:
  // The hooks below use this without a null check, so it must be set before the first frame.
  // Setting it after AddComponent is early enough, because this class overrides neither OnCreate
  // nor OnEnable.
  Journal* journal = nullptr;
  // Invoke finds its target by operation name, so "Delayed" has to be registered for the call in
  // Start to work.
  static void Describe(Schema<Phases>& s) { s.Op("Delayed", &Phases::Delayed); }
  // Each routine runs up to its first co_await right here, before it logs anything. The journal
  // therefore shows when each wait ends, not the order in which the routines were started.
  void Start() override {
    StartRoutine(Frames());
    StartRoutine(Fixed());
    StartRoutine(End());
    Invoke("Delayed", 0.0f);
  }
  void Update() override { journal->push_back("Update"); }
  void FixedUpdate() override { journal->push_back("FixedUpdate"); }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
  void OnDestroy() override { journal->push_back("OnDestroy"); }
  void Delayed() { journal->push_back("Delayed"); }
  Routine Frames() {
    co_await NextFrame();
    journal->push_back("NextFrame");
  }
  Routine Fixed() {
    co_await NextFixedStep();
    journal->push_back("FixedRoutine");
  }
  Routine End() {
    co_await EndOfFrame();
    journal->push_back("EndOfFrame");
    // Destruction is carried out after the end-of-frame routines but still within the same frame,
    // so OnDestroy follows "EndOfFrame" directly and the Frames routine does not get to resume.
    world().Destroy(&entity());
  }
};
KC_TEST_COMPONENT(Phases);

}  // namespace

TEST(Lifecycle, CreateEnableInterleavedPerComponentParentFirstAndStartNextFrame) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  // Built dormant, then woken at once, as a scene load does.
  Entity* parent = w.CreateEntity("P");
  // Deactivating before the recorders are added holds back OnCreate until names and journal are in
  // place, so the whole sequence gets recorded.
  parent->SetActive(false);
  AddRecorder(parent, "a", j);
  AddRecorder(parent, "b", j)->SetEnabled(false);
  Entity* child = w.CreateEntity("C", parent);
  AddRecorder(child, "c", j);
  EXPECT_TRUE(j.empty()) << "nothing runs while the entity is inactive";

  parent->SetActive(true);
  // Each component gets OnCreate and then its own OnEnable before the next component is touched,
  // and the parent's components come before the child's. The disabled "b" is created but not
  // enabled.
  EXPECT_EQ(j, (Journal{"a.OnCreate", "a.OnEnable", "b.OnCreate", "c.OnCreate", "c.OnEnable"}));
  j.clear();
  w.Frame(0.02f);
  // Both Starts come before the first Update. "b" is missing because a disabled component gets
  // neither.
  EXPECT_EQ(Only(j, {"Start", "Update"}), (Journal{"a.Start", "c.Start", "a.Update", "c.Update"}));
}

TEST(Lifecycle, DeactivationDisablesSubtreeAndReactivationDoesNotRecreate) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* root = w.CreateEntity("Root");
  Entity* kid = w.CreateEntity("Kid", root);
  AddRecorder(root, "r", j);
  AddRecorder(kid, "k", j);
  w.Frame(0.02f);
  j.clear();

  root->SetActive(false);
  // One call on the root reaches the whole subtree, parent first. The kid's own flag stays on,
  // which is why activeSelf and ActiveInHierarchy differ below.
  EXPECT_EQ(j, (Journal{"r.OnDisable", "k.OnDisable"}));
  EXPECT_FALSE(kid->ActiveInHierarchy());
  EXPECT_TRUE(kid->activeSelf());
  j.clear();
  w.Frame(0.02f);
  EXPECT_TRUE(j.empty()) << "no updates while inactive";

  root->SetActive(true);
  w.Frame(0.02f);
  // OnCreate and Start are in the filter to prove their absence: waking up again repeats OnEnable
  // alone.
  EXPECT_EQ(Only(j, {"OnCreate", "Start", "OnEnable"}), (Journal{"r.OnEnable", "k.OnEnable"}));

  // A child switched off on its own stays off when its parent comes back.
  j.clear();
  kid->SetActive(false);
  root->SetActive(false);
  root->SetActive(true);
  // The kid logs once, for its own switch-off. It is already inactive when the root goes down, so
  // it gets no second OnDisable, and its own flag keeps it off when the root returns.
  EXPECT_EQ(j, (Journal{"k.OnDisable", "r.OnDisable", "r.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesButEnablingStartsIt) {
  Journal j;
  World w;
  Entity* e = w.CreateEntity("E");
  e->SetActive(false);
  Recorder* r = AddRecorder(e, "r", j);
  r->SetEnabled(false);
  e->SetActive(true);
  w.Frame(0.02f);
  EXPECT_EQ(j, Journal{"r.OnCreate"}) << "created on activation even while disabled, nothing else";
  j.clear();
  r->SetEnabled(true);
  w.Frame(0.02f);
  // Start is held back until the first frame in which the component is enabled, and still comes
  // before that frame's Update.
  EXPECT_EQ(Only(j, {"OnEnable", "Start", "Update"}), (Journal{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST(Lifecycle, FrameOrder) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  auto* p = w.CreateEntity("E")->AddComponent<Phases>();
  p->journal = &j;
  w.Frame(0.02f);  // Start; one fixed step; Update; the delayed call with no delay
  w.Frame(0.02f);
  // "NextFrame" is absent because its routine would resume in frame 2, after the entity is gone.
  // The 0.02 s frame is exactly one fixed step, and the fixed routine resumes after FixedUpdate
  // but before Update.
  EXPECT_EQ(j, (Journal{"FixedUpdate", "FixedRoutine", "Update", "Delayed", "LateUpdate", "EndOfFrame", "OnDestroy"}))
      << "the end-of-frame routine destroys the entity in frame 1: nothing runs in frame 2";
}

TEST(Lifecycle, FixedStepsFollowGameTimeAndCatchUpIsCapped) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  AddRecorder(w.CreateEntity("E"), "r", j);
  // A frame of zero length gets Start out of the way without adding any time towards a fixed step,
  // so the counts below begin from nothing.
  w.Frame(0.0f);  // Start
  j.clear();
  // With a step of 0.02 s, 0.05 s gives two steps and leaves 0.01 s, which the next frame's 0.01 s
  // completes to one more step.
  w.Frame(0.05f);  // 2.5 steps due: 2 now, the half carries over
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), 2);
  j.clear();
  w.Frame(0.01f);  // 0.5 + 0.5 carried over
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), 1);
  j.clear();
  w.Frame(5.0f);  // a long stall: at most maxFixedStepsPerFrame
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), w.time().maxFixedStepsPerFrame);
  // The frame's delta is clamped as well, so Update does not see the five seconds either.
  EXPECT_NEAR(w.time().deltaTime, w.time().maximumDeltaTime, 1e-6);
  j.clear();
  w.time().timeScale = 0;
  w.Frame(0.1f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), 0) << "time scale 0 pauses physics";
  EXPECT_EQ(w.time().deltaTime, 0.0f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.Update"), 1) << "frames still run";
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Adder : Component {
    Journal* j = nullptr;
    // Update runs in both frames of the test; without this flag the second one would add another
    // recorder.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto* r = entity().AddComponent<Recorder>();
      r->Name = "late";
      r->journal = j;
    }
  };
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  w.CreateEntity("E")->AddComponent<Adder>()->j = &j;
  w.Frame(0.02f);
  // The recorder has no journal during its own OnCreate (set after AddComponent returns).
  EXPECT_EQ(Only(j, {"Start", "Update"}), Journal{});
  // The recorder was added during the first frame's Update, too late for that frame's Start, so it
  // gets Start and Update together here.
  w.Frame(0.02f);
  EXPECT_EQ(Only(j, {"Start", "Update"}), (Journal{"late.Start", "late.Update"}));
}

TEST(Destruction, DeferredToEndOfFrameAndReferencesReadAsGone) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* e = w.CreateEntity("Doomed");
  Entity* kid = w.CreateEntity("Kid", e);
  Recorder* r = AddRecorder(kid, "k", j);
  // References to the parent, the child and the child's component are taken, since destroying the
  // parent has to clear all three.
  EntityRef ref(e), kidRef(kid);
  Ref<Recorder> rref(r);
  w.Frame(0.02f);
  j.clear();

  w.Destroy(e);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_EQ(w.Find("Doomed"), e);
  w.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(rref);
  EXPECT_EQ(w.Find("Doomed"), nullptr);
  // The kid was not destroyed by name; it goes with its parent, and OnDisable precedes OnDestroy.
  EXPECT_EQ(Only(j, {"OnDisable", "OnDestroy"}), (Journal{"k.OnDisable", "k.OnDestroy"}));

  // A new object reusing the slot is not reachable through the old reference.
  Entity* again = w.CreateEntity("New");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(EntityRef(again));
}

TEST(Destruction, ComponentAloneAndDelayedDestroy) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* e = w.CreateEntity("E");
  Recorder* r = AddRecorder(e, "r", j);
  Ref<Recorder> rref(r);
  w.Destroy(r);
  // A queued component is hidden from lookup at once, unlike a queued entity, which Find still
  // returns until the end of the frame.
  EXPECT_EQ(e->GetComponent<Recorder>(), nullptr) << "a component queued for destruction is not found";
  w.Frame(0.02f);
  EXPECT_FALSE(rref);
  EXPECT_TRUE(EntityRef(e));
  EXPECT_TRUE(e->components().empty());

  EntityRef eref(e);
  // Four frames of 0.02 s make 0.08 s, short of the delay; two more make 0.12 s, past it. The
  // frame that lands on 0.1 s itself is left unchecked.
  w.Destroy(e, 0.1f);
  for (int i = 0; i < 4; ++i) w.Frame(0.02f);
  EXPECT_TRUE(eref);
  for (int i = 0; i < 2; ++i) w.Frame(0.02f);
  EXPECT_FALSE(eref);
}

TEST(Destruction, DestroyingInsideHooksIsSafe) {
  struct SelfDestruct : Component {
    void Update() override {
      world().Destroy(&entity());
      world().Destroy(&entity());  // twice is fine
    }
    // Creates an entity while destruction is under way, so the world must cope with additions at
    // that point. Phoenix carries no SelfDestruct, so the cycle ends there.
    void OnDestroy() override { world().CreateEntity("Phoenix"); }
  };
  World w;
  w.CreateEntity("E")->AddComponent<SelfDestruct>();
  w.Frame(0.02f);
  w.Frame(0.02f);
  EXPECT_EQ(w.Find("E"), nullptr);
  EXPECT_NE(w.Find("Phoenix"), nullptr);
}

TEST(Hooks, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Faulty : Component {
    void Update() override { throw std::runtime_error("broken wheel"); }
  };
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  w.CreateEntity("Bad")->AddComponent<Faulty>();
  AddRecorder(w.CreateEntity("Good"), "g", j);
  w.Frame(0.02f);
  // "Bad" threw in this same frame, so finding this entry shows that one component's exception
  // does not cost another its Update.
  EXPECT_NE(std::find(j.begin(), j.end(), "g.Update"), j.end());
  auto lines = w.log().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("broken wheel"), std::string::npos);
  EXPECT_EQ(lines.back().level, LogLevel::Error);
}

TEST(Transforms, ReparentingKeepsWorldPose) {
  World w;
  Entity* a = w.CreateEntity("A");
  a->transform().SetLocalPosition({10, 0, 0});
  a->transform().SetLocalEulerAngles({0, 90, 0});
  a->transform().SetLocalScale({2, 2, 2});
  Entity* b = w.CreateEntity("B");
  b->transform().SetPosition({1, 2, 3});
  b->transform().SetEulerAngles({0, 45, 0});

  b->transform().SetParent(&a->transform());
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(Angle(b->transform().rotation(), EulerToQuat({0, 45, 0})), 0, 1e-2);
  // The parent's scale is 2, so the local scale must become 0.5 for the world scale to stay 1.
  EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);

  a->transform().SetPosition({0, 0, 0});  // a child follows its parent
  // Only the parent's position changed, by -10 along x, so the child shifts by the same amount to
  // (-9, 2, 3).
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 2, 3) - Vec3(10, 0, 0)), 0, 1e-4);

  Vec3 before = b->transform().position();
  b->transform().SetParent(nullptr);  // detaching keeps the pose too
  EXPECT_NEAR(glm::distance(b->transform().position(), before), 0, 1e-4);
  EXPECT_EQ(b->parent(), nullptr);

  // Without keeping the pose, the local values stay.
  b->transform().SetLocalPosition({1, 0, 0});
  b->transform().SetParent(&a->transform(), false);
  EXPECT_NEAR(glm::distance(b->transform().localPosition(), Vec3(1, 0, 0)), 0, 1e-5);

  // A cycle is refused.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* off = w.CreateEntity("Off");
  off->SetActive(false);
  Entity* e = w.CreateEntity("E");
  AddRecorder(e, "e", j);
  j.clear();
  // Moving e changes its effective state without a SetActive call on it. Its own flag stays on,
  // which is why detaching it below makes it active again.
  e->transform().SetParent(&off->transform());
  EXPECT_FALSE(e->ActiveInHierarchy());
  EXPECT_EQ(j, Journal{"e.OnDisable"});
  e->transform().SetParent(nullptr);
  EXPECT_TRUE(e->ActiveInHierarchy());
}

TEST(Finding, ByNameTagTypePathInStableOrder) {
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* a = w.CreateEntity("Car");
  a->SetTag("Player");
  Entity* wheel0 = w.CreateEntity("Wheel", a);
  Entity* wheel1 = w.CreateEntity("Wheel", a);
  wheel1->SetTag("Player");
  Entity* b = w.CreateEntity("Car");
  b->SetTag("Player");
  Entity* hidden = w.CreateEntity("Hidden");
  hidden->SetTag("Player");
  hidden->SetActive(false);
  AddRecorder(wheel1, "x", j);

  // wheel0 has no tag and "Hidden" is inactive, so both are left out although "Hidden" does carry
  // the tag.
  EXPECT_EQ(w.FindAllWithTag("Player"), (std::vector<Entity*>{a, wheel1, b}));
  EXPECT_EQ(w.FindWithTag("Player"), a);
  EXPECT_EQ(w.Find("Wheel"), wheel0);
  EXPECT_EQ(w.Find("Hidden"), nullptr) << "find by name sees active objects only";
  EXPECT_EQ(w.FindIncludingInactive("Hidden"), hidden);
  // Indices count from zero among siblings of the same name, and a missing index means the first.
  // With two wheels, [1] is the last and [2] finds nothing. EntityPathOf likewise omits the index
  // for the first sibling.
  EXPECT_EQ(w.FindByPath("/Car/Wheel[1]"), wheel1);
  EXPECT_EQ(w.FindByPath("/Car[1]"), b);
  EXPECT_EQ(w.FindByPath("/Car/Wheel[2]"), nullptr);
  EXPECT_EQ(EntityPathOf(wheel1), "/Car/Wheel[1]");
  EXPECT_EQ(EntityPathOf(b), "/Car[1]");
  EXPECT_EQ(w.FindObjectOfType<Recorder>(), wheel1->GetComponent<Recorder>());
  EXPECT_EQ(&wheel1->Root(), a);
  // The search upwards begins at the entity itself: the recorder sits on wheel1, not on its
  // parent.
  EXPECT_EQ(wheel1->GetComponentInParent<Recorder>(), wheel1->GetComponent<Recorder>());
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), wheel1->GetComponent<Recorder>());
}

TEST(Instantiate, CopiesTreeRemapsInnerReferencesKeepsOuterOnes) {
  struct Linker : Component {
    EntityRef Inner, Outer;
    Ref<Recorder> Rec;
    static void Describe(Schema<Linker>& s) {
      s.Field("Inner", &Linker::Inner);
      s.Field("Outer", &Linker::Outer);
      s.Field("Rec", &Linker::Rec);
    }
  };
  // A static local runs the registration once per process, even if the test body is repeated. The
  // comma operator supplies the bool, whatever the call returns.
  static const bool registered = (TypeRegistry::Instance().RegisterComponent<Linker>("TestLinker"), true);
  (void)registered;
  Journal j;  // outlives the World, whose teardown still writes to it
  World w;
  Entity* outside = w.CreateEntity("Outside");
  Entity* tmpl = w.CreateEntity("Template");
  Entity* part = w.CreateEntity("Part", tmpl);
  Recorder* rec = AddRecorder(part, "orig", j);
  auto* link = tmpl->AddComponent<Linker>();
  link->Inner = part;
  link->Outer = outside;
  link->Rec = rec;

  Entity* copy = w.Instantiate(*tmpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Template(Clone)");
  EXPECT_NEAR(copy->transform().position().x, 5, 1e-6);
  auto* l2 = copy->GetComponent<Linker>();
  ASSERT_NE(l2, nullptr);
  Entity* part2 = copy->Find("Part");
  ASSERT_NE(part2, nullptr);
  EXPECT_NE(part2, part);
  // Inner and Rec point into the copied tree and must move to the clone's own part. Outer points
  // outside it and must still name the original entity.
  EXPECT_EQ(l2->Inner.get(), part2);
  EXPECT_EQ(l2->Outer.get(), outside);
  EXPECT_EQ(l2->Rec.get(), part2->GetComponent<Recorder>());
  EXPECT_EQ(part2->GetComponent<Recorder>()->Name, "orig");
}

}  // namespace kc::test
