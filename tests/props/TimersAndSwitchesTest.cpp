// The timed components (after how long they hide or restart their objects, and that
// calls do not cancel each other), the selectors and switches, and FollowTarget.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PropsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "props/ActiveOnjects.h"
#include "props/AnimTestKit.h"
#include "props/Deactive_Animator.h"
#include "props/Deactive_Animator_4.h"
#include "props/Deactive_Animator_6.h"
#include "props/Deactive_Animator_7.h"
#include "props/FollowTarget.h"
#include "props/RandomActivaotr.h"
#include "props/Start_Activator.h"
#include "props/Switch.h"
#include "props/TakeFunctionFromButton.h"
#include "props/TimeDeactivator.h"
#include "props/TimeDeactivatorFloat.h"
#include "props/TimeReaActivator.h"
#include "support/EntityChecks.h"
#include "support/TestComponent.h"

namespace kc::test {

// Counts its object's start-ups (enable) and shut-downs.
class LifeProbe : public Component {
 public:
  // Added to an active object, the probe reaches enables 1 by its own start, so one restart reads
  // as disables 1 and enables 2.
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};
KC_TEST_COMPONENT(LifeProbe);
KC_TEST_COMPONENT(CarSourceProbe);

namespace {

// The active flag is set straight after creation, before the world runs a frame, so the objects
// are already in the wanted state when the component under test starts.
std::vector<Entity*> Objects(World& w, int n, bool active) {
  std::vector<Entity*> out;
  for (int i = 0; i < n; ++i) {
    Entity* e = w.CreateEntity("Object" + std::to_string(i));
    e->SetActive(active);
    out.push_back(e);
  }
  return out;
}

// The iterators are not EntityRefs themselves, so the braces pick the vector's range constructor,
// which turns each pointer into a reference.
std::vector<EntityRef> Refs(const std::vector<Entity*>& es) { return {es.begin(), es.end()}; }

// With shown = false this asks whether each object is hidden, which is more than the opposite of
// AllShown(es, true): one hidden and one shown object give false for both. An empty list gives
// true.
bool AllShown(const std::vector<Entity*>& es, bool shown) {
  for (Entity* e : es)
    if (e->activeSelf() != shown) return false;
  return true;
}

// ---- timers: one table ----

struct TimerCase {
  const char* name;
  // Must agree with the component's own delay, because the test takes its margins from it: 0.1 s
  // before this the objects must still show, 0.1 s after it they must be hidden.
  float wait;  // seconds from the call to the effect
  // Adds the timer to `host` for these objects and returns the call that starts it.
  std::function<std::function<void()>(Entity* host, const std::vector<EntityRef>&)> build;
};

// A new row is a new test: the suite below takes its range and its test names from this table.
const TimerCase kTimers[] = {
    {"TimeDeactivator", 1.0f,
     [](Entity* host, const std::vector<EntityRef>& objs) -> std::function<void()> {
       auto* t = host->AddComponent<TimeDeactivator>();
       t->Objects = objs;
       // The closure holds the world by reference and the component by pointer, so it may only be
       // called while the test's World is alive. The operation is called by name, and the EXPECT
       // catches a name that is not found.
       return [&w = host->world(), t] { EXPECT_TRUE(w.CallOperation(*t, "Deactive")); };
     }},
    {"TimeDeactivatorFloat", 3.0f,
     [](Entity* host, const std::vector<EntityRef>& objs) -> std::function<void()> {
       auto* t = host->AddComponent<TimeDeactivatorFloat>();
       t->Objects = objs;
       // Has to stay equal to this row's wait of 3 s; the test knows nothing of the field.
       t->Time = 3;
       return [&w = host->world(), t] { EXPECT_TRUE(w.CallOperation(*t, "Deactive")); };
     }},
};

class Timers : public ::testing::TestWithParam<int> {};

// The parameter is an index into kTimers. The three parts run on one component, so each one first
// shows the objects again that the part before has hidden.
TEST_P(Timers, HideTheirObjectsAfterTheWaitAndEveryCallWaitsOnItsOwn) {
  const TimerCase& tc = kTimers[GetParam()];
  SCOPED_TRACE(tc.name);
  World w;
  std::vector<Entity*> objs = Objects(w, 3, true);
  std::vector<EntityRef> refs = Refs(objs);
  refs.insert(refs.begin() + 1, EntityRef());  // an empty slot is skipped
  auto start = tc.build(w.CreateEntity("Timer"), refs);
  // One frame lets the component start before the first call.
  w.Frame(kFrame);

  start();
  // For a wait of 1 s this is 45 frames, to 0.9 s; the next 10 frames end at 1.1 s. The 0.1 s on
  // either side leaves room for the frame on which the wait runs out.
  RunFor(w, tc.wait - 0.1f);
  EXPECT_TRUE(AllShown(objs, true)) << "just before the wait is up";
  RunFor(w, 0.2f);
  EXPECT_TRUE(AllShown(objs, false)) << "just after";

  // Two calls half a second apart: each hides the objects once, at its own time.
  for (Entity* e : objs) e->SetActive(true);
  start();
  // With a wait of 1 s the calls fall at 0 and 0.5 s and are due at 1.0 and 1.5 s. The first check
  // comes at 1.1 s, between the two, and the second at 1.6 s.
  RunFor(w, 0.5f);
  start();
  RunFor(w, tc.wait - 0.4f);  // first wait is up
  EXPECT_TRUE(AllShown(objs, false)) << "the first call's wait is up; the second did not cancel it";
  // Without showing them again the second call's effect could not be seen, as the objects would
  // already be hidden.
  for (Entity* e : objs) e->SetActive(true);
  RunFor(w, 0.5f);  // second wait is up
  EXPECT_TRUE(AllShown(objs, false)) << "the second call hides them again";

  // Game time: paused, nothing happens.
  for (Entity* e : objs) e->SetActive(true);
  start();
  // Frames still run at scale 0, but game time stands still. That is why a full wait is still to
  // come once the scale is back at 1.
  w.time().timeScale = 0;
  RunFor(w, tc.wait + 1);
  EXPECT_TRUE(AllShown(objs, true)) << "the wait runs on game time";
  w.time().timeScale = 1;
  RunFor(w, tc.wait + 0.1f);
  EXPECT_TRUE(AllShown(objs, false));
}

// Range leaves out its end, so the indices are 0 to size - 1. gtest puts the returned name into
// the test's name, so row names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Props, Timers, ::testing::Range(0, static_cast<int>(std::size(kTimers))),
                         [](const auto& info) { return std::string(kTimers[info.param].name); });

TEST(TimeReaActivator, RestartsItsObjectsInOrderOneSecondAfterStartAndAtOnceWhenAsked) {
  World w;
  std::vector<Entity*> objs = Objects(w, 2, true);
  std::vector<LifeProbe*> probes;
  // The probes sit on active objects, so their first enable belongs to the set-up and not to the
  // restarter.
  for (Entity* e : objs) probes.push_back(e->AddComponent<LifeProbe>());
  Entity* hidden = w.CreateEntity("Hidden");  // an inactive object comes out active
  hidden->SetActive(false);
  auto* r = w.CreateEntity("Restarter")->AddComponent<TimeReaActivator>();
  // The empty slot stands in the middle, so the checks on objs[1] and hidden also show that the
  // list is worked through past it.
  r->Objects = {objs[0], EntityRef(), objs[1], hidden};
  w.Frame(kFrame);  // starts
  for (LifeProbe* p : probes) EXPECT_EQ(p->enables, 1);

  // Together with the starting frame this is 0.92 s; the next 0.2 s passes the one-second mark.
  RunFor(w, 0.9f);
  for (LifeProbe* p : probes) EXPECT_EQ(p->disables, 0) << "not before a second";
  RunFor(w, 0.2f);
  for (LifeProbe* p : probes) {
    EXPECT_EQ(p->disables, 1);
    EXPECT_EQ(p->enables, 2) << "started up anew";
  }
  EXPECT_TRUE(hidden->activeSelf());
  // A repeating timer would have fired about three more times by now.
  RunFor(w, 3);
  EXPECT_EQ(probes[0]->enables, 2) << "only once by itself";

  ASSERT_TRUE(w.CallOperation(*r, "Ractivator"));
  // No frame runs between the call and this check, so the restart has to happen inside the call
  // itself.
  for (LifeProbe* p : probes) EXPECT_EQ(p->enables, 3) << "at once";
}

// ---- selectors and switches ----

TEST(Switch, ShowsTheNextObjectAndWrapsAfterTheLast) {
  World w;
  std::vector<Entity*> cams = Objects(w, 3, false);
  // The switch counts on from index 0, so the object shown at the start must be the first for the
  // two to agree.
  cams[0]->SetActive(true);
  auto* sw = w.CreateEntity("Cameras")->AddComponent<Switch>();
  sw->objects = Refs(cams);
  w.Frame(kFrame);
  // Four presses from index 0: 1, 2, then past the end back to 0, and 1 again to show that it goes
  // on after wrapping.
  for (int expected : {1, 2, 0, 1}) {
    ASSERT_TRUE(w.CallOperation(*sw, "NextCamera"));
    // The list and the component's index are checked apart: the index alone could move on while
    // the old object stays visible.
    EXPECT_EQ(OnlyActiveIndex(cams), expected);
    EXPECT_EQ(sw->m_CurrentActiveObject, expected);
  }
  sw->objects.clear();
  // With no objects there is no next index to work out; the test passes if the call simply
  // returns.
  sw->NextCamera();  // nothing to switch
}

TEST(RandomActivaotr, EachEnableShowsOneDrawnObjectAndHidesTheOneBefore) {
  World w;
  std::vector<Entity*> objs = Objects(w, 4, false);
  objs[0]->SetActive(true);  // what index 0 shows at creation
  Entity* host = w.CreateEntity("Random");
  // Inactive before the component is added, so that the loop makes the first enable and each pass
  // counts as one draw.
  host->SetActive(false);
  auto* r = host->AddComponent<RandomActivaotr>();
  r->ObjectsList = Refs(objs);
  // 60 draws over 4 objects give about 15 each if they are drawn evenly; the checks ask for more
  // than 5 each and at least one repeat.
  std::vector<int> seen(4, 0);
  int repeats = 0;
  int last = 0;
  for (int i = 0; i < 60; ++i) {
    host->SetActive(true);
    w.Frame(kFrame);
    const int shown = OnlyActiveIndex(objs);
    // Has to end the test, not just note a failure: a -1 would be used as an index into seen just
    // below.
    ASSERT_NE(shown, -1) << "exactly one shown after enable " << i;
    EXPECT_EQ(shown, r->currentIndex);
    ++seen[static_cast<size_t>(shown)];
    // The comparison adds 1 or 0. last begins at 0 because objs[0] is the one shown before the
    // first draw.
    repeats += shown == last;
    last = shown;
    // Switching the host off makes the next SetActive(true) a fresh enable; on a host that is
    // already active it would change nothing.
    host->SetActive(false);
  }
  for (int n : seen) EXPECT_GT(n, 5) << "every index is drawn";
  EXPECT_GT(repeats, 0) << "the one already shown may be drawn again";

  World w2;  // an empty list does nothing
  Entity* empty = w2.CreateEntity("Empty");
  empty->AddComponent<RandomActivaotr>();
  // There is nothing to compare: with an empty list no index can be drawn, and the frame only has
  // to run through.
  w2.Frame(kFrame);
}

TEST(Start_Activator, ShowsItsObjectWhenItStarts) {
  World w;
  Entity* obj = w.CreateEntity("Obj");
  obj->SetActive(false);
  Entity* host = w.CreateEntity("Host");
  // The host is switched off before the component is added, so the frame below passes without
  // starting it.
  host->SetActive(false);
  host->AddComponent<Start_Activator>()->ActiveThis = obj;
  w.Frame(kFrame);
  EXPECT_FALSE(obj->activeSelf()) << "not started while its object is inactive";
  host->SetActive(true);
  w.Frame(kFrame);
  EXPECT_TRUE(obj->activeSelf());
}

TEST(ActiveOnjects, FourOperationsShowAndHideTheTwoObjects) {
  World w;
  std::vector<Entity*> objs = Objects(w, 2, false);
  auto* a = w.CreateEntity("Host")->AddComponent<ActiveOnjects>();
  a->Obj0 = objs[0];
  a->Obj1 = objs[1];
  struct Step {
    const char* op;
    bool obj0, obj1;
  };
  // Each step goes on from the state the last one left: both hidden, then 1 shown, both shown, 1
  // hidden, both hidden. Both flags are checked each time, so an operation that touched the wrong
  // object would show.
  for (Step s : {Step{"ActiveObj1", false, true}, Step{"ActiveObj0", true, true},
                 Step{"DeactiveObj1", true, false}, Step{"DeactiveObj0", false, false}}) {
    ASSERT_TRUE(w.CallOperation(*a, s.op));
    EXPECT_EQ(objs[0]->activeSelf(), s.obj0) << s.op;
    EXPECT_EQ(objs[1]->activeSelf(), s.obj1) << s.op;
  }
}

// The four animator switches: each stops all of its animators and leaves others alone.
TEST(Deactive_Animator, EveryVariantStopsAllOfItsAnimators) {
  struct Variant {
    // Types and fields are looked up by these strings, so renaming one in the component also means
    // renaming it here.
    const char* type;
    std::vector<const char*> fields;
  };
  const Variant variants[] = {
      {"Deactive_Animator", {"animator"}},
      {"Deactive_Animator_4", {"animator", "animator1", "animator2", "animator3"}},
      {"Deactive_Animator_6", {"animator", "animator1", "animator2", "animator3", "animator4", "animator5"}},
      {"Deactive_Animator_7",
       {"animator", "animator1", "animator2", "animator3", "animator4", "animator5", "animator6"}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.type);
    World w;
    Entity* host = w.CreateEntity("Host");
    Component* c = host->AddComponent(*TypeRegistry::Instance().Find(v.type));
    ASSERT_NE(c, nullptr);
    std::vector<Animator*> animators;
    for (const char* field : v.fields) {
      Animator* a = AddAnimator(w.CreateEntity(field), DriverController(1));
      animators.push_back(a);
      // The field is reached through the type's field list, which lets one loop serve four classes
      // without a common base for their animators. The cast below is unchecked, so each name
      // listed must be a Ref<Animator>.
      const FieldInfo* f = c->type()->FindField(field);
      ASSERT_NE(f, nullptr) << field;
      *static_cast<Ref<Animator>*>(f->In(c->type()->fromComponent(c))) = a;
    }
    // Fails when a variant gains a field that this table does not list, which would otherwise go
    // untested.
    EXPECT_EQ(c->type()->fields.size(), v.fields.size()) << "no more animators than the variant's";
    // Lives in the same world but is held by no field, so it shows that the component stops only
    // what it refers to.
    Animator* other = AddAnimator(w.CreateEntity("Other"), DriverController(1));
    ASSERT_TRUE(w.CallOperation(*c, "Deactive"));
    for (Animator* a : animators) EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(other->enabled());
  }
}

TEST(TakeFunctionFromButton, RunsEveryButtonsClickActionsInListOrderEvenWhenNotInteractable) {
  World w;
  // Declared before the buttons are made because the listeners keep a reference to it. They copy
  // the name, as make's parameter is gone once it returns.
  std::vector<std::string> order;
  auto make = [&](const std::string& name, bool interactable) {
    auto* b = w.CreateEntity(name)->AddComponent<Button>();
    b->interactable = interactable;
    b->onClick.AddListener(nullptr, [&order, name](const Value&) { order.push_back(name); });
    return b;
  };
  auto* t = w.CreateEntity("Relay")->AddComponent<TakeFunctionFromButton>();
  // Holds a button that cannot be clicked and an empty slot: the first must still run its action,
  // the second must be passed over.
  t->CarCanvasClose = {make("Close A", true), make("Close B", false), nullptr};
  t->CarCanvasClose2 = {make("Close C", true)};
  ASSERT_TRUE(w.CallOperation(*t, "UseButtonClose"));
  // Comparing the whole list also shows that Close C, which belongs to the other operation, did
  // not run.
  EXPECT_EQ(order, (std::vector<std::string>{"Close A", "Close B"}));
  ASSERT_TRUE(w.CallOperation(*t, "UseButtonClose2"));
  EXPECT_EQ(order.back(), "Close C");
}

TEST(FollowTarget, WaitsForTheCarThenFollowsItAfterAllMovesAndFindsTheNextCar) {
  World w;
  Entity* spawner = w.CreateEntity("Spawner");
  auto* source = spawner->AddComponent<CarSourceProbe>();
  Entity* marker = w.CreateEntity("Marker");
  marker->transform().SetPosition({5, 5, 5});
  marker->transform().SetLocalEulerAngles({0, 30, 0});
  auto* follow = marker->AddComponent<FollowTarget>();
  // The target is the spawner and not the car: the marker asks it for the current car, which may
  // be missing or change later.
  follow->Target = spawner;
  RunFor(w, 0.2f);
  EXPECT_EQ(marker->transform().position(), Vec3(5, 5, 5)) << "no car yet: stays";

  Entity* car = w.CreateEntity("Car");
  car->transform().SetPosition({10, 0, -4});
  car->transform().SetLocalEulerAngles({0, 90, 0});
  source->car = car;
  w.Frame(kFrame);  // finds the car, does not move yet
  w.Frame(kFrame);
  // The marker sits 7.5 m above the car: (10, 0, -4) gives (10, 7.5, -4).
  EXPECT_NEAR(glm::distance(marker->transform().position(), Vec3(10, 7.5f, -4)), 0, 1e-4);
  // The car is turned by 90 degrees, so a copied rotation would show against the marker's own 30.
  EXPECT_NEAR(marker->transform().eulerAngles().y, 30, 1e-3) << "no rotation";

  // A move made during Update is followed in the same frame.
  class Pusher : public Component {
   public:
    EntityRef car;
    // Moves the car by 1 m a frame, so a marker that followed before this ran would be 1 m behind,
    // far outside the 1e-4 allowed below.
    void Update() override { car->transform().Translate({1, 0, 0}, true); }
  };
  car->AddComponent<Pusher>()->car = car;
  w.Frame(kFrame);
  EXPECT_NEAR(marker->transform().position().x, car->transform().position().x, 1e-4);

  // The car is replaced: the marker finds the new one.
  w.Destroy(car);
  Entity* next = w.CreateEntity("Car2");
  next->transform().SetPosition({-20, 1, 0});
  source->car = next;
  // Five frames, enough to drop the old car, find the new one and move to it. Its height of 1 plus
  // 7.5 gives 8.5.
  RunFor(w, 0.1f);
  EXPECT_NEAR(glm::distance(marker->transform().position(), Vec3(-20, 8.5f, 0)), 0, 1e-4);
}

}  // namespace
}  // namespace kc::test
