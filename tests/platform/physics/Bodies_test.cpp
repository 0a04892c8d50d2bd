// Bodies in a World: gravity at the 50 Hz step, resting, teleports, kinematic following,
// forces, compound bodies, ray casts, bad collider data and repeatability.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace kc::test {
namespace {

TEST(Bodies, FallsUnderGravityOneStepPerFixedTick) {
  World w;
  Entity* ball = Ball(w, "Ball", {0, 10, 0}, 0.5f, 2);
  auto* rb = ball->GetComponent<Rigidbody>();
  Steps(w, 50);  // one second at 50 Hz
  // Semi-implicit Euler: v_n = -g n dt, y_n = y0 - g dt^2 n(n+1)/2.
  const float g = 9.81f, dt = 0.02f;
  EXPECT_NEAR(ball->transform().position().y, 10 - g * dt * dt * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(rb->velocity.y, -g, 1e-3f);
  EXPECT_NEAR(rb->GetVelocity().y, -g, 1e-3f);
  EXPECT_FLOAT_EQ(rb->velocity.x, 0);

  // Time scale 0 pauses the physics with the game clock.
  w.time().timeScale = 0;
  Vec3 before = ball->transform().position();
  Steps(w, 10);
  EXPECT_EQ(ball->transform().position(), before);
}

TEST(Bodies, GravitySwitchAndWorldGravity) {
  World w;
  auto& physics = w.System<PhysicsWorld>();
  Entity* floating = Ball(w, "Floating", {0, 5, 0}, 0.5f, 1);
  floating->GetComponent<Rigidbody>()->useGravity = false;
  Entity* sideways = Ball(w, "Sideways", {10, 5, 0}, 0.5f, 1);
  physics.SetGravity({2, 0, 0});
  Steps(w, 25);
  EXPECT_NEAR(floating->transform().position().y, 5, 1e-5f);
  EXPECT_NEAR(floating->transform().position().x, 0, 1e-5f);
  EXPECT_NEAR(sideways->GetComponent<Rigidbody>()->velocity.x, 1.0f, 1e-3f);
  EXPECT_NEAR(sideways->transform().position().y, 5, 1e-5f);
}

TEST(Bodies, RestsOnGroundAndReportsOneCollision) {
  World w;
  Entity* ground = Ground(w);
  auto* groundLog = ground->AddComponent<HookLog>();
  Entity* box = Box(w, "Crate", {0, 2, 0}, {1, 1, 1}, 5);
  auto* log = box->AddComponent<HookLog>();
  Steps(w, 150);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(box->GetComponent<Rigidbody>()->velocity), 0, 0.05f);
  EXPECT_EQ(log->Count("hit Ground"), 1);
  EXPECT_EQ(groundLog->Count("hit Crate"), 1);
  ASSERT_EQ(log->hits.size(), 1u);
  const Collision& hit = log->hits[0];
  EXPECT_EQ(hit.thisCollider, box->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);  // the ground is static
  ASSERT_FALSE(hit.contacts.empty());
  // Normals point from the ground up into the crate; the crate met it falling at ~6 m/s.
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f);
  EXPECT_GT(hit.relativeVelocity.y, 5.0f);
  EXPECT_GT(hit.impulse.y, 0.0f);
  ASSERT_EQ(groundLog->hits.size(), 1u);
  EXPECT_LT(groundLog->hits[0].contacts[0].normal.y, -0.9f);
  EXPECT_EQ(groundLog->hits[0].rigidbody, box->GetComponent<Rigidbody>());
}

TEST(Bodies, TeleportLeavesNoVelocityAndMovingTheTransformKeepsIt) {
  World w;
  Entity* a = Ball(w, "A", {0, 50, 0}, 0.5f, 1);
  Entity* b = Ball(w, "B", {10, 50, 0}, 0.5f, 1);
  Steps(w, 20);
  auto* ra = a->GetComponent<Rigidbody>();
  auto* rbb = b->GetComponent<Rigidbody>();
  ASSERT_LT(ra->velocity.y, -3.0f);

  Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  ra->Teleport({5, 20, 5}, turned);
  EXPECT_EQ(ra->velocity, Vec3(0));
  Vec3 vb = rbb->velocity;
  b->transform().SetPosition({10, 20, 0});  // a move made by game code
  Steps(w, 1);
  EXPECT_NEAR(a->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(a->transform().position().y, 20 - 9.81f * 0.02f * 0.02f, 1e-3f);
  EXPECT_NEAR(ra->velocity.y, -9.81f * 0.02f, 1e-3f);
  EXPECT_GT(std::abs(glm::dot(a->transform().rotation(), turned)), 0.9999f);
  EXPECT_NEAR(rbb->velocity.y, vb.y - 9.81f * 0.02f, 1e-3f);
  EXPECT_NEAR(b->transform().position().y, 20 + (vb.y - 9.81f * 0.02f) * 0.02f, 1e-3f);

  // The console's way: set the mirrored velocity field.
  ra->velocity = Vec3(3, 0, 0);
  ra->useGravity = false;
  Steps(w, 50);
  EXPECT_NEAR(a->transform().position().x, 5 + 3, 0.07f);
}

TEST(Bodies, KinematicFollowsItsTransformAndPushes) {
  World w;
  Ground(w);
  Entity* pusher = Box(w, "Pusher", {-3, 1, 0}, {1, 2, 2}, 10);
  auto* prb = pusher->GetComponent<Rigidbody>();
  prb->isKinematic = true;
  Entity* crate = Box(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(w, 20);  // the crate settles
  float crateStart = crate->transform().position().x;
  for (int i = 0; i < 100; ++i) {
    pusher->transform().SetPosition({-3 + 0.06f * (i + 1), 1, 0});  // 3 m/s
    w.Frame(0.02f);
    // Physics never overrides a kinematic body's pose.
    ASSERT_FLOAT_EQ(pusher->transform().position().x, -3 + 0.06f * (i + 1));
  }
  EXPECT_GT(crate->transform().position().x, crateStart + 2.5f);
  EXPECT_LT(crate->transform().position().x, pusher->transform().position().x + 1.5f);

  // Kinematic to dynamic at run time: it falls from where it was put, from rest.
  prb->isKinematic = false;
  pusher->transform().SetPosition({20, 5, 0});
  Steps(w, 60);
  EXPECT_NEAR(pusher->transform().position().y, 1.0f, 0.05f);
  EXPECT_NEAR(pusher->transform().position().x, 20, 0.05f);
}

TEST(Bodies, ForcesImpulsesAndVelocityChanges) {
  World w;
  struct Case {
    ForceMode mode;
    float mass;
    Vec3 amount;
    float expectVx;  // after one step
  };
  const Case cases[] = {
      {ForceMode::Force, 2, {100, 0, 0}, 100 / 2.0f * 0.02f},
      {ForceMode::Acceleration, 2, {100, 0, 0}, 100 * 0.02f},
      {ForceMode::Impulse, 2, {10, 0, 0}, 10 / 2.0f},
      {ForceMode::VelocityChange, 2, {10, 0, 0}, 10},
  };
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Entity* e = Ball(w, "B" + std::to_string(i), {0, 0, 10.0f * i}, 0.5f, cases[i].mass);
    auto* rb = e->GetComponent<Rigidbody>();
    rb->useGravity = false;
    bodies.push_back(rb);
  }
  Steps(w, 1);
  for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce(cases[i].amount, cases[i].mode);
  Steps(w, 1);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(bodies[i]->velocity.x, cases[i].expectVx, 1e-4f) << "case " << i;
  // A continuous force lasts one step only.
  Steps(w, 1);
  EXPECT_NEAR(bodies[0]->velocity.x, cases[0].expectVx, 1e-4f);

  // Off centre: the body spins as well.
  bodies[3]->SetVelocity(Vec3(0));
  bodies[3]->AddForceAtPosition({0, 0, 5}, bodies[3]->transform().position() + Vec3(0.5f, 0, 0),
                                ForceMode::Impulse);
  EXPECT_GT(glm::length(bodies[3]->GetAngularVelocity()), 1.0f);
  EXPECT_NEAR(bodies[3]->GetVelocity().z, 5 / 2.0f, 1e-4f);
}

TEST(Bodies, FreezeRotationAndPositionConstraints) {
  World w;
  Entity* e = Ball(w, "Spinner", {0, 5, 0}, 0.5f, 1);
  auto* rb = e->GetComponent<Rigidbody>();
  rb->freezeRotation = true;
  rb->constraints = Rigidbody::kFreezePositionY;
  Steps(w, 1);
  rb->AddTorque({0, 10, 0}, ForceMode::Impulse);
  rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
  Steps(w, 10);
  EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 0, 1e-6f);
  EXPECT_NEAR(e->transform().position().y, 5, 1e-5f);
  EXPECT_GT(e->transform().position().x, 0.15f);
}

TEST(Bodies, ChildCollidersMoveWithTheBodyAndLeaveItWhenDetached) {
  World w;
  Ground(w);
  Entity* car = Box(w, "Car", {0, 1, 0}, {2, 0.5f, 4}, 100);
  Entity* door = Box(w, "Door", {1.1f, 1, 0}, {0.1f, 0.5f, 1}, 0, car);
  Steps(w, 60);
  EXPECT_EQ(door->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
  // The door is part of the car's shape: the car rests level on its own box.
  EXPECT_NEAR(car->transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(door->transform().position().x, car->transform().position().x + 1.1f, 1e-3f);

  // Detaching keeps the world pose; with a body of its own the door falls alone.
  Vec3 doorPos = door->transform().position();
  door->transform().SetParent(nullptr);
  EXPECT_NEAR(glm::length(door->transform().position() - doorPos), 0, 1e-5f);
  door->AddComponent<Rigidbody>()->mass = 5;
  Steps(w, 100);
  EXPECT_EQ(door->GetComponent<Collider>()->attachedRigidbody(), door->GetComponent<Rigidbody>());
  EXPECT_LT(door->transform().position().y, 0.26f);  // on the ground, whichever side down
  EXPECT_NEAR(car->transform().position().y, 0.25f, 0.03f);

  // Removing a body makes its colliders static where they are.
  Vec3 carPos = car->transform().position();
  w.Destroy(car->GetComponent<Rigidbody>());
  Steps(w, 5);
  EXPECT_EQ(car->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(glm::length(car->transform().position() - carPos), 0, 1e-4f);
  Entity* ball = Ball(w, "Ball", carPos + Vec3(0, 2, 0), 0.2f, 1);
  Steps(w, 60);
  EXPECT_NEAR(ball->transform().position().y, carPos.y + 0.25f + 0.2f, 0.03f);
}

TEST(Bodies, NestedBodyUnderAMovingParentKeepsItsOwnMotion) {
  World w;
  Entity* base = Box(w, "Base", {0, 10, 0}, {1, 1, 1}, 10);
  base->GetComponent<Rigidbody>()->useGravity = false;
  Entity* child = Ball(w, "Child", {0, 12, 0}, 0.25f, 1);
  child->transform().SetParent(&base->transform());
  base->GetComponent<Rigidbody>()->velocity = Vec3(5, 0, 0);
  Steps(w, 50);
  // The parent glides 5 m; the child only falls (it is not carried by its parent).
  EXPECT_NEAR(base->transform().position().x, 5, 0.01f);
  EXPECT_NEAR(child->transform().position().x, 0, 0.01f);
  EXPECT_LT(child->transform().position().y, 12 - 4.5f);
}

TEST(Bodies, CompoundCentreOfMassAndScale) {
  World w;
  Ground(w);
  // A dumbbell: two spheres on one body, the heavier-looking side does not matter as both
  // are equal; its centre of mass sits between them.
  Entity* bell = w.CreateEntity("Bell");
  bell->transform().SetPosition({0, 3, 0});
  bell->AddComponent<Rigidbody>()->mass = 2;
  auto* s1 = bell->AddComponent<SphereCollider>();
  s1->center = Vec3(-1, 0, 0);
  auto* s2 = bell->AddComponent<SphereCollider>();
  s2->center = Vec3(1, 0, 0);
  // A scaled box: its collider grows with the entity.
  Entity* big = Box(w, "Big", {10, 3, 0}, {1, 1, 1}, 1);
  big->transform().SetLocalScale({2, 2, 2});
  Steps(w, 120);
  EXPECT_NEAR(bell->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(bell->GetComponent<Rigidbody>()->worldCenterOfMass().x, bell->transform().position().x, 1e-3f);
  EXPECT_NEAR(big->transform().position().y, 1.0f, 0.03f);
}

TEST(Bodies, CapsuleMeshAndTerrainColliders) {
  World w;
  // A ramp as a static triangle mesh: two triangles rising 2 m over 4 m along +Z.
  Entity* ramp = w.CreateEntity("Ramp");
  auto* mc = ramp->AddComponent<MeshCollider>();
  mc->SetMesh({{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}}, {0, 2, 1, 0, 3, 2});
  // A terrain 10 x 10 m at y = 1, offset to the side.
  Entity* terrain = w.CreateEntity("Terrain");
  terrain->transform().SetPosition({20, 0, 0});
  auto* tc = terrain->AddComponent<TerrainCollider>();
  tc->SetHeights(11, 11, std::vector<float>(121, 1.0f));
  Entity* onRamp = Ball(w, "OnRamp", {0, 3, 2}, 0.25f, 1);
  Entity* onTerrain = w.CreateEntity("Pill");
  onTerrain->transform().SetPosition({25, 4, 5});
  onTerrain->AddComponent<CapsuleCollider>();  // 2 m tall, upright
  auto* prb = onTerrain->AddComponent<Rigidbody>();
  prb->freezeRotation = true;
  Steps(w, 10);
  EXPECT_TRUE(mc->valid());
  EXPECT_TRUE(tc->valid());
  Steps(w, 50);
  // The ball lands on the slope and rolls down towards -Z.
  EXPECT_LT(onRamp->transform().position().z, 2.0f);
  EXPECT_GT(onRamp->transform().position().y, 0.2f);
  EXPECT_NEAR(onTerrain->transform().position().y, 1 + 1, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(w.System<PhysicsWorld>().Raycast({22, 10, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.entity(), terrain);
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST(Bodies, BadColliderDataIsLoggedAndTouchesNothing) {
  World w;
  struct Case {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
  };
  const Case cases[] = {
      {"OutOfRange", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}},
      {"NotTriangles", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
      {"Empty", {}, {}},
      {"NotFinite", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}},
  };
  std::vector<MeshCollider*> meshes;
  for (const Case& c : cases) {
    auto* m = w.CreateEntity(c.name)->AddComponent<MeshCollider>();
    m->SetMesh(c.vertices, c.triangles);
    meshes.push_back(m);
  }
  auto* reach = w.CreateEntity("FarMesh")->AddComponent<MeshCollider>();
  reach->SetMesh({{0, 0, 0}, {1e6f, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  meshes.push_back(reach);
  auto* terrain = w.CreateEntity("Terrain")->AddComponent<TerrainCollider>();
  terrain->SetHeights(3, 3, {0, 0, 0, 0});  // 4 heights for 9 samples
  // 100000 x 100000 samples: ten thousand million, counted without overflow and refused.
  auto* huge = w.CreateEntity("HugeTerrain")->AddComponent<TerrainCollider>();
  huge->SetHeights(100000, 100000, {0, 0, 0, 0});
  // A shape scaled past any sane size.
  Entity* giant = Box(w, "Giant", {0, -100, 0}, {1, 1, 1});
  giant->transform().SetLocalScale(Vec3(1e30f));
  Entity* ball = Ball(w, "Ball", {0, 1, 0}, 0.2f, 1);
  Steps(w, 30);
  for (auto* m : meshes) EXPECT_FALSE(m->valid()) << m->entity().name();
  EXPECT_FALSE(terrain->valid());
  EXPECT_FALSE(huge->valid());
  EXPECT_FALSE(giant->GetComponent<BoxCollider>()->valid());
  EXPECT_LT(ball->transform().position().y, 0);  // fell through everything
  EXPECT_TRUE(std::isfinite(ball->transform().position().y));
  std::vector<std::string> warnings;
  for (const auto& line : w.log().Lines())
    if (line.text.find("touches nothing") != std::string::npos) warnings.push_back(line.text);
  EXPECT_EQ(warnings.size(), 8u);  // once each, not every step
  auto said = [&](const std::string& part) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(said("TerrainCollider on /HugeTerrain: height field of 100000 x 100000 = 10000000000 samples"));
  EXPECT_TRUE(said("BoxCollider on /Giant: box half size 5e+29 m is outside"));
  EXPECT_TRUE(said("MeshCollider on /FarMesh: mesh vertex reach 1e+06 m"));

  // Fixing the data at run time brings the collider to life.
  meshes[0]->SetMesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 2, 1});
  Steps(w, 1);
  EXPECT_TRUE(meshes[0]->valid());
}

// Settings set from code outside the sane range: the body gets the nearest sane value (or
// the default for a value that is no number), stays finite, and the log says so once.
TEST(Bodies, BodySettingsOutsideTheSaneRangeAreClampedAndSaidOnce) {
  World w;
  Ground(w);
  struct Case {
    const char* name;
    float mass, drag;
    float massUsed;
    const char* said;
  };
  const Case cases[] = {
      {"NoMass", 0, 0, kMinBodyMass, "mass 0 kg is outside 0.001..1e+06 kg; using 0.001"},
      {"Negative", -5, 0, kMinBodyMass, "mass -5 kg is outside"},
      {"Huge", 1e38f, 0, kMaxBodyMass, "mass 1e+38 kg is outside"},
      {"NaN", NAN, 0, 1, "mass nan is not a number; using 1 kg"},
      {"Drag", 2, INFINITY, 2, "drag inf is not a number; using 0"},
  };
  std::vector<Entity*> boxes;
  float x = -20;
  for (const Case& c : cases) {
    Entity* e = Box(w, c.name, {x += 8, 1, 0}, {1, 1, 1}, 1);
    auto* rb = e->GetComponent<Rigidbody>();
    rb->mass = c.mass;
    rb->drag = c.drag;
    boxes.push_back(e);
  }
  Steps(w, 100);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto* rb = boxes[i]->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(w.System<PhysicsWorld>().scene().Mass(rb->handle()), cases[i].massUsed);
    const Vec3 p = boxes[i]->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.5f, 0.1f);  // resting on the ground, not flung away
    int lines = 0;
    for (const auto& l : w.log().Lines())
      lines += l.text.find("Rigidbody on /" + std::string(cases[i].name) + ": " + cases[i].said) != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

// A step that loses a body to infinity (forces summed past the float range) puts it back
// where it was before the step, at rest; the log says so once, however often it happens.
TEST(Bodies, ABodyLostToInfinityInAStepIsPutBackAndSaidOnce) {
  World w;
  Ground(w);
  Entity* e = Box(w, "Rocket", {0, 0.5f, 0}, {1, 1, 1}, 10);
  Steps(w, 20);
  const Vec3 rest = e->transform().position();
  auto* rb = e->GetComponent<Rigidbody>();
  for (int round = 0; round < 3; ++round) {
    rb->AddForce(Vec3(FLT_MAX, 0, 0));
    rb->AddForce(Vec3(FLT_MAX, 0, 0));
    Steps(w, 1);
    EXPECT_EQ(e->transform().position(), rest);
    EXPECT_EQ(rb->velocity, Vec3(0));
  }
  Steps(w, 10);
  EXPECT_NEAR(glm::length(e->transform().position() - rest), 0, 0.01f);
  int lines = 0;
  for (const auto& l : w.log().Lines()) lines += l.text.find("Rigidbody on /Rocket lost its position") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(Bodies, RaycastFindsTheNearestWantedCollider) {
  World w;
  auto& physics = w.System<PhysicsWorld>();
  Entity* near = Box(w, "Near", {0, 0, 5}, {1, 1, 1});
  near->SetLayer(9);
  Entity* far = Box(w, "Far", {0, 0, 10}, {1, 1, 1}, 1);
  far->GetComponent<Rigidbody>()->useGravity = false;
  Entity* zone = Box(w, "Zone", {0, 0, 2}, {1, 1, 1});
  zone->GetComponent<Collider>()->isTrigger = true;
  RaycastHit hit;
  // Before any step: freshly made colliders are already there.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.entity(), near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 9)));
  EXPECT_EQ(hit.entity(), far);
  EXPECT_EQ(hit.rigidbody, far->GetComponent<Rigidbody>());
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, PhysicsWorld::kDefaultRaycastLayers, true));
  EXPECT_EQ(hit.entity(), zone);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, hit));
}

// Poses of every body, as raw bits.
std::vector<uint32_t> Snapshot(World& w, const std::vector<Entity*>& es) {
  std::vector<uint32_t> out;
  for (Entity* e : es) {
    Vec3 p = e->transform().position();
    Quat q = e->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) {
      uint32_t u;
      std::memcpy(&u, &f, 4);
      out.push_back(u);
    }
  }
  (void)w;
  return out;
}

std::vector<Entity*> Pile(World& w) {
  Ground(w);
  std::vector<Entity*> es;
  for (int i = 0; i < 12; ++i) {
    Entity* e = Box(w, "Crate" + std::to_string(i), {0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)},
                    {1, 1, 1}, 1 + i % 4);
    e->transform().SetRotation(glm::angleAxis(0.3f * i, glm::normalize(Vec3(1, 2, 3))));
    es.push_back(e);
  }
  return es;
}

TEST(Bodies, SameSceneTwiceSideBySideIsBitIdentical) {
  World a, b;
  auto pa = Pile(a), pb = Pile(b);
  for (int i = 0; i < 200; ++i) {
    a.Frame(0.02f);
    b.Frame(0.02f);
    if (i == 100) {
      pa[3]->GetComponent<Rigidbody>()->AddForce({50, 0, 0}, ForceMode::Impulse);
      pb[3]->GetComponent<Rigidbody>()->AddForce({50, 0, 0}, ForceMode::Impulse);
    }
  }
  EXPECT_EQ(Snapshot(a, pa), Snapshot(b, pb));
  // And the pile did something.
  EXPECT_LT(pa[11]->transform().position().y, 10);
}

}  // namespace
}  // namespace kc::test
