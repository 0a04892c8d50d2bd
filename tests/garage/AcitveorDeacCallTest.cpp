/*
 * Checks a relay component whose operations are called by name through the world and take effect
 * on other objects: panels, cameras, doors and trunks. Apart from the last test, each case builds
 * a fresh Rig, which wires the relay's references and runs one frame, so switches made in one case
 * cannot leak into the next. A test then calls an operation, runs more frames where an animator
 * has to react, and reads active flags, animator states or the rig's position. The last test
 * leaves the references unset and runs the operations found in the type registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/AcitveorDeacCall.h"
#include "props/AnimTestKit.h"
#include "props/anim.h"
#include "props/anima4.h"

namespace kc {
namespace {

// The garage camera rig: the relay on the object with the camera's animator, which moves
// from the showroom (x = 0) to the body shop (x = 10) and calls the relay at the end.
struct Rig {
  // The world has to stay the first member: members are initialised in declaration order, and the
  // entity initialisers below already call it.
  World w;
  Entity* rig = w.CreateEntity("CameraRig");
  Animator* camAnim = nullptr;
  AcitveorDeacCall* relay = nullptr;
  Entity* mainCam = w.CreateEntity("MainCamera", rig);
  std::vector<Entity*> interior;
  Entity* exhaust = w.CreateEntity("ExhaustCam", rig);
  std::vector<Animator*> doors, trunks, cabrio;

  Rig() {
    camAnim = test::AddAnimator(
        rig, test::MoveController({{"Showroom", 0, 0, 1, ""}, {"CameraToBodyShop", 0, 10, 2, "BodyActive"}},
                                  "Showroom"));
    camAnim->keepStateOnDisable = true;  // the garage scene's camera animator keeps its room
    relay = rig->AddComponent<AcitveorDeacCall>();
    // Each panel starts in the opposite state to the one its operation sets, so an operation that
    // does nothing fails the panel test. SkipButtons, for example, starts shown because
    // DestroySkip must hide it.
    auto obj = [&](EntityRef AcitveorDeacCall::*f, const char* name, bool active) {
      Entity* e = w.CreateEntity(name);
      e->SetActive(active);
      relay->*f = e;
    };
    obj(&AcitveorDeacCall::BodyShopActive, "BodyShopActive", false);
    obj(&AcitveorDeacCall::BodyShopDeactive, "BodyShopDeactive", true);
    obj(&AcitveorDeacCall::CarTuningGui, "CarTuningGui", false);
    obj(&AcitveorDeacCall::ShopRoomActive, "ShopRoomActive", false);
    obj(&AcitveorDeacCall::ShopRoomDeactive, "ShopRoomDeactive", true);
    obj(&AcitveorDeacCall::MenuGui, "MenuGui", false);
    obj(&AcitveorDeacCall::PaintShopActive, "PaintShopActive", false);
    obj(&AcitveorDeacCall::PaintShopDeactive, "PaintShopDeactive", true);
    obj(&AcitveorDeacCall::PaintTuningGui, "PaintTuningGui", false);
    obj(&AcitveorDeacCall::SkipButtons, "SkipButtons", true);
    obj(&AcitveorDeacCall::ServiceGui, "ServiceGui", false);
    relay->MainCamera = mainCam;
    for (int i = 0; i < 2; ++i) {
      Entity* c = w.CreateEntity("InteriorCam" + std::to_string(i), rig);
      c->SetActive(false);
      interior.push_back(c);
      relay->InteriorCam.push_back(c);
    }
    exhaust->SetActive(false);
    relay->ExhaustCam = exhaust;
    // The number of states picks the driver component: two states get an anim, any other number an
    // anima4. The animator goes into the out list for the test to read, and the returned reference
    // goes into the relay's list.
    auto driven = [&](const char* name, int states, std::vector<Animator*>& out) {
      Entity* e = w.CreateEntity(name);
      Animator* a = test::AddAnimator(e, test::DriverController(states));
      if (states == 2)
        e->AddComponent<anim>()->animator = a;
      else
        e->AddComponent<anima4>()->animator = a;
      out.push_back(a);
      return EntityRef(e);
    };
    // The object without a driver and the empty reference are there so that the relay's loops meet
    // entries they have to pass over.
    relay->CarDoors = {driven("DoorL", 2, doors), driven("DoorR", 2, doors), w.CreateEntity("NoDriver")};
    relay->CarTrunks = {driven("Trunk", 2, trunks), EntityRef()};
    relay->CabrioTrunks = {driven("Roof", 4, cabrio)};
    w.Frame(0.02f);
  }

  // Half-hidden scenes are normal here, so the lookup includes inactive objects; it reads the
  // object's own flag, not that of its parents.
  bool Active(const char* name) { return w.FindIncludingInactive(name)->activeSelf(); }
};

// Each relay operation switches exactly one object; the "Active" and "Deactive" of a room
// act on two different objects.
TEST(AcitveorDeacCall, PanelOperationsSwitchTheirOwnObject) {
  struct Case {
    const char* op;
    const char* object;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"CarTuningGuiActive", "CarTuningGui", true},  {"MenuGuiAcite", "MenuGui", true},
      {"PaintGui", "PaintTuningGui", true},          {"DestroySkip", "SkipButtons", false},
      {"CarServiceGui", "ServiceGui", true},         {"BodyActive", "BodyShopActive", true},
      {"BodyDeactive", "BodyShopDeactive", false},   {"ShopActive", "ShopRoomActive", true},
      {"ShopDeactive", "ShopRoomDeactive", false},   {"PaintActive", "PaintShopActive", true},
      {"PaintDeactive", "PaintShopDeactive", false},
  };
  const char* all[] = {"BodyShopActive",   "BodyShopDeactive", "CarTuningGui",    "ShopRoomActive",
                       "ShopRoomDeactive", "MenuGui",          "PaintShopActive", "PaintShopDeactive",
                       "PaintTuningGui",   "SkipButtons",      "ServiceGui"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Rig r;
    // The states of the whole set are recorded before the call, in the order of the array, so a
    // change to any object other than the named one shows up by index.
    std::vector<bool> before;
    for (const char* o : all) before.push_back(r.Active(o));
    ASSERT_TRUE(r.w.CallOperation(*r.relay, c.op));
    for (size_t i = 0; i < std::size(all); ++i) {
      if (std::string(all[i]) == c.object) {
        EXPECT_EQ(r.Active(all[i]), c.shown);
      } else {
        EXPECT_EQ(r.Active(all[i]), before[i]) << all[i];
      }
    }
  }
  // The skip buttons start shown, so they are hidden first; otherwise ActiveSkip would pass
  // without doing anything.
  Rig r;
  r.relay->DestroySkip();
  ASSERT_TRUE(r.w.CallOperation(*r.relay, "ActiveSkip"));
  EXPECT_TRUE(r.Active("SkipButtons"));
}

// A room move's own animation event shows the room's panel when the move ends.
TEST(AcitveorDeacCall, CameraMoveEventShowsTheRoomPanel) {
  Rig r;
  r.camAnim->Play("CameraToBodyShop");
  test::Frames(r.w, 50);  // 1 s: halfway
  EXPECT_FALSE(r.Active("BodyShopActive"));
  // Together with the first 50 frames this makes 101, or 2.02 s, one frame beyond the 2 s move, so
  // rounding in the frame times cannot leave the event just short of firing.
  test::Frames(r.w, 51);
  EXPECT_TRUE(r.Active("BodyShopActive"));
  EXPECT_NEAR(r.rig->transform().localPosition().x, 10, 1e-4);
}

TEST(AcitveorDeacCall, InteriorViewStopsTheCameraAndOpensTheDoors) {
  Rig r;
  r.camAnim->Play("CameraToBodyShop");
  // Half a second into a 2 s move the rig is under way but far from the end, so both a standstill
  // and a later continuation can be told from a finished move.
  test::Frames(r.w, 25);
  const float x = r.rig->transform().localPosition().x;

  ASSERT_TRUE(r.w.CallOperation(*r.relay, "ActiveInteriorCam"));
  EXPECT_FALSE(r.camAnim->enabled());
  EXPECT_FALSE(r.mainCam->activeSelf());
  for (Entity* c : r.interior) EXPECT_TRUE(c->activeSelf());
  test::Frames(r.w, 25);
  EXPECT_FLOAT_EQ(r.rig->transform().localPosition().x, x);  // the room move waits
  for (Animator* d : r.doors) EXPECT_TRUE(d->IsInState("S1"));

  ASSERT_TRUE(r.w.CallOperation(*r.relay, "DisableInteriorCam"));
  EXPECT_TRUE(r.camAnim->enabled());
  EXPECT_TRUE(r.mainCam->activeSelf());
  for (Entity* c : r.interior) EXPECT_FALSE(c->activeSelf());
  // Five frames let the doors change state yet add only 0.1 s to the 0.5 s already played, so the
  // camera must still be in the same move.
  test::Frames(r.w, 5);
  for (Animator* d : r.doors) EXPECT_TRUE(d->IsInState("S2"));
  EXPECT_GT(r.rig->transform().localPosition().x, x);  // and goes on from where it was
  EXPECT_TRUE(r.camAnim->IsInState("CameraToBodyShop"));
}

// The exhaust view makes the same swap as the interior view, animator and main camera off and back
// on, but with a single camera and no doors to check.
TEST(AcitveorDeacCall, ExhaustView) {
  Rig r;
  ASSERT_TRUE(r.w.CallOperation(*r.relay, "ActiveExhaustCam"));
  EXPECT_FALSE(r.camAnim->enabled());
  EXPECT_FALSE(r.mainCam->activeSelf());
  EXPECT_TRUE(r.exhaust->activeSelf());
  ASSERT_TRUE(r.w.CallOperation(*r.relay, "DisableExhaustCam"));
  EXPECT_TRUE(r.camAnim->enabled());
  EXPECT_TRUE(r.mainCam->activeSelf());
  EXPECT_FALSE(r.exhaust->activeSelf());
}

TEST(AcitveorDeacCall, TrunksOpenAndCloseWithTheCabrioRoof) {
  Rig r;
  ASSERT_TRUE(r.w.CallOperation(*r.relay, "OpenTrunk"));
  // The animators take up the new state during a frame, so one has to run between the call and the
  // check.
  r.w.Frame(0.02f);
  for (Animator* t : r.trunks) EXPECT_TRUE(t->IsInState("S1"));
  for (Animator* c : r.cabrio) EXPECT_TRUE(c->IsInState("S1"));
  ASSERT_TRUE(r.w.CallOperation(*r.relay, "CloseTrunk"));
  r.w.Frame(0.02f);
  for (Animator* t : r.trunks) EXPECT_TRUE(t->IsInState("S2"));
  for (Animator* c : r.cabrio) EXPECT_TRUE(c->IsInState("S2"));
}

TEST(AcitveorDeacCall, NothingSetIsHarmless) {
  World w;
  auto* relay = w.CreateEntity("Relay")->AddComponent<AcitveorDeacCall>();
  w.Frame(0.02f);
  // The operations come from the type registry, so one added to the relay later is covered here
  // without a change to the test.
  for (const OpInfo& op : Types().Find("AcitveorDeacCall")->ops) {
    SCOPED_TRACE(op.name);
    EXPECT_TRUE(w.CallOperation(*relay, op.name));
  }
}

}  // namespace
}  // namespace kc
