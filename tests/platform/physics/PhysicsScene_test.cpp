// The Bullet scene on its own: which collider of a compound body touched which, exits of
// removed colliders, refiltering of existing pairs, joints cut off with their bodies.
#include "platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kc::test {
namespace {

// Sizes are half extents, so Vec3(0.5f) gives a unit cube. The position counts from the body the
// collider is attached to, or from the world origin when it has none. The shape type is left at
// its default, which the tests take to be a box.
ColliderDesc BoxAt(Vec3 p, Vec3 half, bool trigger = false, int layer = 0) {
  ColliderDesc d;
  d.shape.halfExtents = half;
  d.position = p;
  d.trigger = trigger;
  d.layer = layer;
  return d;
}

// Keeps the order in which the scene lists its events, so tests can compare by index. The ids are
// those given to CreateCollider.
std::vector<std::pair<uint64_t, uint64_t>> Pairs(const PhysicsScene& s, PhysicsEvent::Type type) {
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (const auto& e : s.events())
    if (e.type == type) out.emplace_back(e.a, e.b);
  return out;
}

TEST(PhysicsScene, CompoundBodiesReportTheCollidersThatTouched) {
  PhysicsScene s;
  s.SetGravity(Vec3(0));
  BodyDesc bd;
  // Two bodies of two boxes each, side by side along X; they meet with their inner boxes.
  BodyHandle left = s.CreateBody(bd, {-3, 0, 0}, Quat(1, 0, 0, 0), 1);
  s.CreateCollider(BoxAt({-1, 0, 0}, Vec3(0.5f)), left, 11);  // outer
  s.CreateCollider(BoxAt({1, 0, 0}, Vec3(0.5f)), left, 12);   // inner
  BodyHandle right = s.CreateBody(bd, {3, 0, 0}, Quat(1, 0, 0, 0), 2);
  s.CreateCollider(BoxAt({-1, 0, 0}, Vec3(0.5f)), right, 21);  // inner
  s.CreateCollider(BoxAt({1, 0, 0}, Vec3(0.5f)), right, 22);   // outer
  s.SetLinearVelocity(left, {2, 0, 0});
  s.SetLinearVelocity(right, {-2, 0, 0});
  std::vector<std::pair<uint64_t, uint64_t>> hits;
  for (int i = 0; i < 60; ++i) {
    // The inner faces start at x = -1.5 and 1.5 and close at 4 units per second, so they meet
    // after about 0.75 s, near step 38 of 60. Events are gathered after each step because the
    // scene's list covers the latest step only.
    s.Step(0.02f);
    auto h = Pairs(s, PhysicsEvent::Type::CollisionEnter);
    hits.insert(hits.end(), h.begin(), h.end());
  }
  // One enter for the whole run: lasting contact must not enter again, and the outer boxes 11 and
  // 22 must not show up merely because their bodies touched.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::make_pair(uint64_t{12}, uint64_t{21}));
}

TEST(PhysicsScene, TriggerPairsKeepTheirOrderAndRemovedCollidersExitNextStep) {
  PhysicsScene s;
  s.SetGravity(Vec3(0));
  ColliderHandle zone = s.CreateCollider(BoxAt({0, 0, 0}, Vec3(2), true), BodyHandle{}, 100);
  (void)zone;
  BodyDesc bd;
  std::vector<ColliderHandle> balls;
  // Centres at x = 0, 0.5 and 1 with radius 0.3 lie well inside the zone, which reaches to 2.
  // Neighbouring balls overlap by 0.1, so collision events may occur too; Pairs filters them out.
  for (int i = 0; i < 3; ++i) {
    BodyHandle b = s.CreateBody(bd, {0.5f * i, 0, 0}, Quat(1, 0, 0, 0), 0);
    ColliderDesc d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = 0.3f;
    balls.push_back(s.CreateCollider(d, b, 200 + i));
  }
  s.Step(0.02f);
  auto enters = Pairs(s, PhysicsEvent::Type::TriggerEnter);
  ASSERT_EQ(enters.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(enters[i], std::make_pair(uint64_t{100}, uint64_t(200 + i)));
  s.Step(0.02f);
  EXPECT_EQ(Pairs(s, PhysicsEvent::Type::TriggerStay).size(), 3u);

  // Destroyed between steps, the collider is already gone when the next Step reports its exit, so
  // the event must still carry id 201.
  s.DestroyCollider(balls[1]);
  s.Step(0.02f);
  auto exits = Pairs(s, PhysicsEvent::Type::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0], std::make_pair(uint64_t{100}, uint64_t{201}));
  EXPECT_EQ(s.events().front().type, PhysicsEvent::Type::TriggerExit);  // before the stays
  EXPECT_EQ(Pairs(s, PhysicsEvent::Type::TriggerStay).size(), 2u);
  // The exit is reported for one step only.
  s.Step(0.02f);
  EXPECT_TRUE(Pairs(s, PhysicsEvent::Type::TriggerExit).empty());
}

TEST(PhysicsScene, ALayerChangeDropsAnExistingContact) {
  PhysicsScene s;
  // Centre -0.5 plus half height 0.5 puts the top of the ground at y = 0, so the unit box resting
  // on it has its centre at 0.5.
  s.CreateCollider(BoxAt({0, -0.5f, 0}, {10, 0.5f, 10}, false, 11), BodyHandle{}, 1);
  BodyDesc bd;
  BodyHandle box = s.CreateBody(bd, {0, 0.5f, 0}, Quat(1, 0, 0, 0), 0);
  ColliderHandle c = s.CreateCollider(BoxAt({0, 0, 0}, Vec3(0.5f), false, 20), box, 2);
  for (int i = 0; i < 50; ++i) s.Step(0.02f);
  Vec3 p;
  Quat q;
  s.GetBodyPose(box, p, q);
  ASSERT_NEAR(p.y, 0.5f, 0.02f);
  // The pair has been in contact for a second by now, so the new matrix entry has to reach pairs
  // that already exist, not just later ones.
  s.SetLayerCollision(20, 11, false);
  // 0.4 s of free fall; under earth gravity that is about 0.8 units, from 0.5 down to roughly
  // -0.3.
  for (int i = 0; i < 20; ++i) s.Step(0.02f);
  s.GetBodyPose(box, p, q);
  EXPECT_LT(p.y, 0);
  // And back: moved onto another layer, it is caught again from above.
  s.SetBodyPose(box, {0, 2, 0}, Quat(1, 0, 0, 0));
  s.SetLinearVelocity(box, Vec3(0));
  // Only the pair 20 and 11 was switched off, so layer 12 still meets the ground.
  s.SetColliderLayer(c, 12);
  for (int i = 0; i < 60; ++i) s.Step(0.02f);
  s.GetBodyPose(box, p, q);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
}

TEST(PhysicsScene, RemovingABodyCutsItsJointsAndKeepsItsColliders) {
  PhysicsScene s;
  BodyDesc bd;
  BodyHandle a = s.CreateBody(bd, {0, 5, 0}, Quat(1, 0, 0, 0), 0);
  s.CreateCollider(BoxAt({0, 0, 0}, Vec3(0.5f)), a, 1);
  BodyHandle b = s.CreateBody(bd, {0, 4, 0}, Quat(1, 0, 0, 0), 0);
  ColliderHandle cb = s.CreateCollider(BoxAt({0, 0, 0}, Vec3(0.5f)), b, 2);
  HingeDesc h;
  h.body = b;
  h.connected = a;
  h.anchor = {0, 0.5f, 0};
  JointHandle j = s.CreateHinge(h, 7);
  ASSERT_TRUE(j);
  EXPECT_FALSE(s.jointBroken(j));
  // The joint's handle outlives the body: it can still be asked whether the joint is broken and
  // still be passed to DestroyJoint below.
  s.DestroyBody(a);
  EXPECT_TRUE(s.jointBroken(j));
  s.Step(0.02f);
  EXPECT_EQ(s.colliderBody(cb), b);
  EXPECT_EQ(s.bodyCount(), 1u);
  EXPECT_EQ(s.colliderCount(), 2u);  // a's box stays, static where it was
  s.DestroyJoint(j);
  // A hinge needs a body of its own.
  HingeDesc bad;
  EXPECT_FALSE(s.CreateHinge(bad, 8));
}

TEST(PhysicsScene, RaycastSkipsTheIgnoredBodyAndFindsTheColliderOfACompound) {
  PhysicsScene s;
  BodyDesc bd;
  bd.useGravity = false;
  BodyHandle car = s.CreateBody(bd, {0, 0, 0}, Quat(1, 0, 0, 0), 0);
  s.CreateCollider(BoxAt({0, 0, 0}, Vec3(1)), car, 1);
  s.CreateCollider(BoxAt({0, 0, 3}, Vec3(0.5f)), car, 2);
  s.CreateCollider(BoxAt({0, -3, 0}, {5, 0.5f, 5}), BodyHandle{}, 3);
  RayHitInfo hit;
  // No Step has run, so rays must find colliders as soon as they are created. Box 2 spans z from
  // 2.5 to 3.5 and is met first, 6.5 from the start at z = 10; box 1 lies behind it.
  ASSERT_TRUE(s.Raycast({0, 0, 10}, {0, 0, -1}, 100, hit));
  EXPECT_EQ(hit.collider, 2u);
  EXPECT_EQ(hit.body, car);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  // The ray starts inside box 1, but the whole car is ignored, so it goes on to the floor, whose
  // top is at -3 + 0.5 = -2.5.
  ASSERT_TRUE(s.Raycast({0, 0, 0}, {0, -1, 0}, 100, hit, 0xffffffffu, false, car));
  EXPECT_EQ(hit.collider, 3u);
  EXPECT_NEAR(hit.point.y, -2.5f, 1e-3f);
}

}  // namespace
}  // namespace kc::test
