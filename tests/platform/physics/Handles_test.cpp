// Handles of bodies, colliders and joints: a handle kept past its thing reads as gone,
// also once its slot holds a newer thing; every call given one changes nothing; and
// bodies, colliders and joints made and removed every step (traffic, online peers) never
// leave a handle that reaches something freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/SlotTable.h"

namespace kc::test {
namespace {

struct Thing {
  int value = 0;
  explicit Thing(int v) : value(v) {}
};

struct SmallTag;
using SmallHandle = PhysicsHandle<SmallTag, uint8_t>;

TEST(SlotTable, ARemovedThingsHandleStaysGoneWhenItsSlotIsTakenAgain) {
  SlotTable<Thing, BodyHandle> t;
  BodyHandle a = t.Add(std::make_unique<Thing>(1));
  BodyHandle b = t.Add(std::make_unique<Thing>(2));
  t.Remove(a);
  EXPECT_EQ(t.Get(a), nullptr);
  BodyHandle c = t.Add(std::make_unique<Thing>(3));
  EXPECT_EQ(c.index, a.index);  // the freed slot is taken again...
  EXPECT_NE(c, a);              // ...under a new generation
  EXPECT_EQ(t.Get(a), nullptr);
  ASSERT_NE(t.Get(c), nullptr);
  EXPECT_EQ(t.Get(c)->value, 3);
  EXPECT_EQ(t.Get(b)->value, 2);
  // Removing through the old handle leaves the new thing alone.
  t.Remove(a);
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.Get(c)->value, 3);
  // The null handle and handles from beyond the table name nothing.
  EXPECT_EQ(t.Get(BodyHandle{}), nullptr);
  EXPECT_EQ(t.Get(BodyHandle{c.index, 0}), nullptr);
  EXPECT_EQ(t.Get(BodyHandle{99, 1}), nullptr);
}

TEST(SlotTable, LiveThingsKeepTheirOrderButForTheLastTakingARemovedOnesPlace) {
  SlotTable<Thing, BodyHandle> t;
  std::vector<BodyHandle> h;
  for (int i = 0; i < 5; ++i) h.push_back(t.Add(std::make_unique<Thing>(i)));
  t.Remove(h[1]);
  t.Remove(h[4]);  // the last: nothing moves
  std::vector<int> order;
  for (Thing* x : t) order.push_back(x->value);
  EXPECT_EQ(order, (std::vector<int>{0, 3, 2}));
  t.Add(std::make_unique<Thing>(5));
  order.clear();
  for (Thing* x : t) order.push_back(x->value);
  EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 5}));
}

TEST(SlotTable, ASlotWhoseGenerationWouldWrapIsRetired) {
  // With 8-bit generations a slot can name 255 things; after that it is never used again,
  // so no handle ever comes back.
  SlotTable<Thing, SmallHandle> t;
  std::set<std::pair<uint32_t, uint8_t>> seen;
  for (int i = 0; i < 600; ++i) {
    SmallHandle h = t.Add(std::make_unique<Thing>(i));
    EXPECT_TRUE(seen.insert({h.index, h.generation}).second) << "handle came back at " << i;
    t.Remove(h);
    EXPECT_EQ(t.Get(h), nullptr);
  }
  EXPECT_EQ(t.slotCount(), 3u);  // 255 + 255 + 90
  EXPECT_TRUE(t.empty());
}

ColliderDesc BoxDesc(Vec3 half, bool trigger = false) {
  ColliderDesc d;
  d.shape.halfExtents = half;
  d.trigger = trigger;
  return d;
}

TEST(Handles, EveryCallGivenAStaleHandleChangesNothing) {
  PhysicsScene s;
  std::vector<std::string> warnings;
  s.warn = [&](std::string_view w) { warnings.emplace_back(w); };
  BodyDesc bd;
  bd.useGravity = false;
  BodyHandle gone = s.CreateBody(bd, {0, 0, 0}, Quat(1, 0, 0, 0), 1);
  ColliderHandle goneCollider = s.CreateCollider(BoxDesc(Vec3(0.5f)), gone, 2);
  BodyHandle anchorBody = s.CreateBody(bd, {0, 3, 0}, Quat(1, 0, 0, 0), 3);
  s.CreateCollider(BoxDesc(Vec3(0.5f)), anchorBody, 4);
  HingeDesc hd;
  hd.body = gone;
  hd.connected = anchorBody;
  JointHandle goneJoint = s.CreateHinge(hd, 5);
  ASSERT_TRUE(goneJoint);
  s.DestroyJoint(goneJoint);
  s.DestroyCollider(goneCollider);
  s.DestroyBody(gone);
  // Their slots are taken by new things, which the stale handles must not reach.
  BodyHandle body = s.CreateBody(bd, {5, 0, 0}, Quat(1, 0, 0, 0), 10);
  ColliderHandle collider = s.CreateCollider(BoxDesc(Vec3(0.5f)), body, 11);
  hd.body = body;
  JointHandle joint = s.CreateHinge(hd, 12);
  ASSERT_EQ(body.index, gone.index);
  ASSERT_EQ(collider.index, goneCollider.index);
  ASSERT_EQ(joint.index, goneJoint.index);
  s.SetLinearVelocity(body, {1, 0, 0});
  s.Step(0.02f);
  struct State {
    Vec3 p{0};
    Quat q{1, 0, 0, 0};
    Vec3 v{0}, w{0};
    bool operator==(const State&) const = default;
  };
  auto state = [&](BodyHandle h) {
    State st;
    s.GetBodyPose(h, st.p, st.q);
    st.v = s.LinearVelocity(h);
    st.w = s.AngularVelocity(h);
    return st;
  };
  const State before = state(body), anchorBefore = state(anchorBody);

  EXPECT_FALSE(s.alive(gone));
  EXPECT_FALSE(s.alive(goneCollider));
  EXPECT_FALSE(s.alive(goneJoint));
  // Writes through stale handles.
  s.SetBodyDesc(gone, BodyDesc{});
  s.SetBodyPose(gone, {100, 100, 100}, Quat(1, 0, 0, 0));
  s.MoveKinematic(gone, {100, 100, 100}, Quat(1, 0, 0, 0));
  s.SetLinearVelocity(gone, {50, 0, 0});
  s.SetAngularVelocity(gone, {0, 50, 0});
  s.AddForce(gone, {0, 1e6f, 0}, ForceMode::Impulse);
  s.AddForceAtPosition(gone, {0, 1e6f, 0}, {0, 0, 0}, ForceMode::Impulse);
  s.AddTorque(gone, {1e6f, 0, 0}, ForceMode::Impulse);
  s.WakeUp(gone);
  s.SetColliderDesc(goneCollider, BoxDesc(Vec3(9)));
  s.SetColliderPose(goneCollider, {100, 0, 0}, Quat(1, 0, 0, 0));
  s.SetColliderLayer(goneCollider, 9);
  s.SetColliderBody(goneCollider, BodyHandle{}, {100, 0, 0}, Quat(1, 0, 0, 0));
  s.DestroyJoint(goneJoint);
  s.DestroyCollider(goneCollider);
  s.DestroyBody(gone);
  EXPECT_FALSE(s.AttachAction(gone, nullptr));
  // Reads through them.
  Vec3 p(7);
  Quat q(1, 0, 0, 0);
  EXPECT_FALSE(s.GetBodyPose(gone, p, q));
  EXPECT_EQ(p, Vec3(7));
  EXPECT_EQ(s.LinearVelocity(gone), Vec3(0));
  EXPECT_EQ(s.AngularVelocity(gone), Vec3(0));
  EXPECT_EQ(s.PointVelocity(gone, {0, 0, 0}), Vec3(0));
  EXPECT_EQ(s.WorldCenterOfMass(gone), Vec3(0));
  EXPECT_EQ(s.LocalCenterOfMass(gone), Vec3(0));
  EXPECT_EQ(s.Mass(gone), 0);
  EXPECT_EQ(s.bodyUser(gone), 0u);
  EXPECT_EQ(s.bodyDesc(gone), BodyDesc{});
  EXPECT_FALSE(s.IsSleeping(gone));
  EXPECT_EQ(s.BodyCollisionMask(gone), 0u);
  EXPECT_EQ(s.NativeBody(gone), nullptr);
  EXPECT_FALSE(s.colliderValid(goneCollider));
  EXPECT_FALSE(s.colliderBody(goneCollider));
  EXPECT_TRUE(s.jointBroken(goneJoint));
  EXPECT_EQ(s.HingeAngle(goneJoint), 0);
  EXPECT_EQ(s.JointForce(goneJoint), 0);
  // Nothing is made on a body that is gone.
  EXPECT_FALSE(s.CreateCollider(BoxDesc(Vec3(1)), gone, 20));
  HingeDesc toGone;
  toGone.body = body;
  toGone.connected = gone;
  EXPECT_FALSE(s.CreateHinge(toGone, 21));
  toGone.body = gone;
  toGone.connected = {};
  EXPECT_FALSE(s.CreateHinge(toGone, 22));
  EXPECT_FALSE(warnings.empty());

  // The new things are untouched.
  EXPECT_EQ(s.bodyCount(), 2u);
  EXPECT_EQ(s.colliderCount(), 2u);
  EXPECT_EQ(s.jointCount(), 1u);
  EXPECT_EQ(s.bodyUser(body), 10u);
  EXPECT_TRUE(state(body) == before);
  EXPECT_TRUE(state(anchorBody) == anchorBefore);
  EXPECT_EQ(s.colliderDesc(collider).shape.halfExtents, Vec3(0.5f));
  EXPECT_EQ(s.colliderBody(collider), body);
  EXPECT_FALSE(s.jointBroken(joint));
}

// Bodies with colliders, triggers and hinges made and removed at random every step, with
// every stale handle tried again each step: under the sanitizers this shows that none
// reaches freed memory.
TEST(Handles, ChurnOfBodiesCollidersAndJointsNeverReachesAFreedOne) {
  PhysicsScene s;
  s.CreateCollider(BoxDesc({50, 0.5f, 50}), BodyHandle{}, 1);
  s.CreateCollider(BoxDesc({3, 3, 3}, true), BodyHandle{}, 2);  // a zone in the middle
  std::mt19937 rng(1234);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  struct Live {
    BodyHandle body;
    std::vector<ColliderHandle> colliders;
  };
  std::vector<Live> live;
  std::vector<JointHandle> joints;
  std::vector<BodyHandle> staleBodies;
  std::vector<ColliderHandle> staleColliders;
  std::vector<JointHandle> staleJoints;
  std::set<std::pair<uint32_t, uint32_t>> bodyHandlesSeen;
  uint64_t user = 100;
  size_t colliders = 2;
  for (int step = 0; step < 400; ++step) {
    for (int k = 0; k < 3; ++k) {
      if (live.size() < 40 && chance(70)) {
        BodyDesc bd;
        bd.kinematic = chance(10);
        Vec3 at(static_cast<float>(rng() % 20) - 10, 1 + static_cast<float>(rng() % 5),
                static_cast<float>(rng() % 20) - 10);
        Live l;
        l.body = s.CreateBody(bd, at, Quat(1, 0, 0, 0), user++);
        EXPECT_TRUE(bodyHandlesSeen.insert({l.body.index, l.body.generation}).second);
        int parts = 1 + static_cast<int>(rng() % 3);
        for (int p = 0; p < parts; ++p) {
          ColliderDesc d = BoxDesc(Vec3(0.3f + 0.1f * p), p == 2);
          d.position = {0.4f * p, 0, 0};
          l.colliders.push_back(s.CreateCollider(d, l.body, user++));
          ++colliders;
        }
        s.SetLinearVelocity(l.body,
                            {static_cast<float>(rng() % 5) - 2.0f, 0, static_cast<float>(rng() % 5) - 2.0f});
        live.push_back(std::move(l));
      }
      if (live.size() >= 2 && chance(30)) {
        HingeDesc hd;
        hd.body = live[rng() % live.size()].body;
        hd.connected = chance(50) ? live[rng() % live.size()].body : BodyHandle{};
        hd.breakForce = chance(50) ? 50.0f : 1e9f;
        if (JointHandle j = s.CreateHinge(hd, user++)) joints.push_back(j);
      }
      if (!live.empty() && chance(60)) {
        size_t i = rng() % live.size();
        Live l = live[i];
        live[i] = live.back();
        live.pop_back();
        // Some go with their colliders, some leave them behind as static ones.
        if (chance(50)) {
          for (ColliderHandle c : l.colliders) {
            s.DestroyCollider(c);
            staleColliders.push_back(c);
            --colliders;
          }
        }
        s.DestroyBody(l.body);
        staleBodies.push_back(l.body);
      }
      if (!joints.empty() && chance(30)) {
        size_t i = rng() % joints.size();
        s.DestroyJoint(joints[i]);
        staleJoints.push_back(joints[i]);
        joints[i] = joints.back();
        joints.pop_back();
      }
    }
    s.Step(0.02f);
    // Every stale handle, every step.
    for (BodyHandle b : staleBodies) {
      ASSERT_FALSE(s.alive(b));
      s.AddForce(b, {0, 1000, 0});
      s.SetBodyPose(b, {0, 50, 0}, Quat(1, 0, 0, 0));
      EXPECT_EQ(s.NativeBody(b), nullptr);
    }
    for (ColliderHandle c : staleColliders) {
      ASSERT_FALSE(s.alive(c));
      s.SetColliderPose(c, {0, 0, 0}, Quat(1, 0, 0, 0));
      s.SetColliderLayer(c, 3);
    }
    for (JointHandle j : staleJoints) {
      ASSERT_FALSE(s.alive(j));
      EXPECT_TRUE(s.jointBroken(j));
      s.DestroyJoint(j);
    }
    for (const Live& l : live) {
      ASSERT_TRUE(s.alive(l.body));
      for (ColliderHandle c : l.colliders) ASSERT_EQ(s.colliderBody(c), l.body);
    }
    ASSERT_EQ(s.bodyCount(), live.size());
    ASSERT_EQ(s.colliderCount(), colliders);
    ASSERT_EQ(s.jointCount(), joints.size());
  }
  RayHitInfo hit;
  EXPECT_TRUE(s.Raycast({0, 20, 0}, {0, -1, 0}, 100, hit));
  EXPECT_GT(staleBodies.size(), 200u);
  EXPECT_GT(staleJoints.size(), 20u);
}

// The same through components: entities with bodies, colliders and hinges to each other
// made and destroyed every frame, as a traffic spawner does.
TEST(Handles, EntitiesWithBodiesAndHingesComeAndGoEveryFrame) {
  World w;
  Ground(w);
  std::mt19937 rng(77);
  std::vector<Entity*> live;
  for (int frame = 0; frame < 300; ++frame) {
    Entity* e =
        Box(w, "Crate" + std::to_string(frame), {static_cast<float>(rng() % 30) - 15, 2, 0}, Vec3(1), 5);
    if (!live.empty() && rng() % 2) {
      auto* h = e->AddComponent<HingeJoint>();
      h->connectedBody = live[rng() % live.size()]->GetComponent<Rigidbody>();
      h->anchor = {0, 0.5f, 0};
      h->breakForce = rng() % 2 ? 200.0f : FLT_MAX;
    }
    live.push_back(e);
    if (live.size() > 20) {
      size_t i = rng() % live.size();
      w.Destroy(live[i]);
      live.erase(live.begin() + static_cast<long>(i));
    }
    // Sometimes a body goes and comes back under its colliders and joints.
    if (frame % 7 == 0) live[rng() % live.size()]->GetComponent<Rigidbody>()->SetEnabled(false);
    if (frame % 7 == 3)
      for (Entity* x : live) x->GetComponent<Rigidbody>()->SetEnabled(true);
    w.Frame(frame % 3 ? 0.02f : 0.011f);
  }
  for (int i = 0; i < 30; ++i) w.Frame(0.02f);
  PhysicsScene& s = w.System<PhysicsWorld>().scene();
  EXPECT_EQ(s.bodyCount(), live.size());
  EXPECT_EQ(s.colliderCount(), live.size() + 1);  // and the ground
  for (Entity* e : live) {
    auto* rb = e->GetComponent<Rigidbody>();
    EXPECT_TRUE(s.alive(rb->handle()));
    Vec3 p = e->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

}  // namespace
}  // namespace kc::test
