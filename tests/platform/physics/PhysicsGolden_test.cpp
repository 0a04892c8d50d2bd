// A recorded run of a busy scene whose whole state (every pose, velocity, hinge angle
// and hook) is hashed every step and compared with values recorded once: code changes
// that are meant to keep the physics must keep every bit. The run has compound bodies,
// every shape kind, triggers, a kinematic pusher, hinges (one breaking), a layer pair
// switched off and on, and bodies, colliders and joints removed and added while it runs.
// When a change is meant to alter the physics, record the new values (the failure
// message prints them) and say so in the commit.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace kc::test {
namespace {

struct StateHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void F(float f) { Bytes(&f, sizeof f); }
  void V(const Vec3& v) { F(v.x), F(v.y), F(v.z); }
  void Q(const Quat& q) { F(q.w), F(q.x), F(q.y), F(q.z); }
  void S(const std::string& s) { Bytes(s.data(), s.size()); }
};

std::vector<Vec3> Tetra() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }

std::vector<uint64_t> Record() {
  World w;
  // Ground: a terrain for half, a ramp mesh, a box beyond.
  Entity* terrain = w.CreateEntity("Terrain");
  terrain->transform().SetPosition({-20, 0, -20});
  auto* tc = terrain->AddComponent<TerrainCollider>();
  std::vector<float> heights;
  for (int z = 0; z < 21; ++z)
    for (int x = 0; x < 21; ++x) heights.push_back(0.1f * ((x * 7 + z * 3) % 5));
  tc->SetHeights(21, 21, heights);
  tc->spacing = {2, 1};
  Entity* ramp = w.CreateEntity("Ramp");
  ramp->transform().SetPosition({4, 0, 0});
  ramp->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {6, 0, 0}, {0, 3, 6}, {6, 3, 6}},
                                              {0, 2, 1, 1, 2, 3});
  Box(w, "Floor", {0, -1, 40}, {60, 2, 40});

  std::vector<Entity*> bodies;
  auto* log = w.CreateEntity("Log")->AddComponent<HookLog>();
  // A trigger zone and a second one on a kinematic pusher.
  Entity* zone = Box(w, "Zone", {0, 2, 10}, {8, 4, 8});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<HookLog>();
  Entity* pusher = Box(w, "Pusher", {-8, 1.5f, 18}, {1, 3, 6}, 10);
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  Entity* sensor = Box(w, "Sensor", {0, 0, 0}, {2, 2, 2}, 0, pusher);
  sensor->GetComponent<BoxCollider>()->isTrigger = true;
  auto* pusherLog = pusher->AddComponent<HookLog>();

  // Falling things of every shape, some compound, on two layers.
  for (int i = 0; i < 24; ++i) {
    Vec3 at(-6.0f + 1.3f * (i % 8), 3.0f + 1.2f * (i / 8), 8.0f + 0.9f * (i % 5));
    Entity* e = nullptr;
    switch (i % 4) {
      case 0:
        e = Box(w, "Box" + std::to_string(i), at, {0.8f, 0.6f, 1.0f}, 2 + i % 3);
        break;
      case 1:
        e = Ball(w, "Ball" + std::to_string(i), at, 0.4f, 1);
        e->GetComponent<SphereCollider>()->bounciness = 0.5f;
        break;
      case 2: {
        e = w.CreateEntity("Pill" + std::to_string(i));
        e->transform().SetPositionAndRotation(at, glm::angleAxis(0.4f * i, glm::normalize(Vec3(1, 2, 3))));
        auto* cc = e->AddComponent<CapsuleCollider>();
        cc->direction = i % 3;
        cc->height = 1.4f;
        cc->radius = 0.3f;
        e->AddComponent<Rigidbody>()->mass = 3;
        break;
      }
      default: {
        e = Box(w, "Dumbbell" + std::to_string(i), at, {0.3f, 0.3f, 1.2f}, 4);
        Entity* end = Ball(w, "End", {0, 0, 0}, 0.35f);
        end->transform().SetParent(&e->transform(), false);
        end->transform().SetLocalPosition({0, 0, 0.7f});
        Entity* hull = w.CreateEntity("Hull", e);
        hull->transform().SetLocalPosition({0, 0, -0.9f});
        auto* mc = hull->AddComponent<MeshCollider>();
        mc->SetMesh(Tetra(), {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
        mc->convex = true;
        break;
      }
    }
    e->SetLayer(i % 2 ? 8 : 0);
    e->GetComponent<Rigidbody>()->drag = 0.02f * (i % 3);
    e->AddComponent<HookLog>();
    bodies.push_back(e);
  }
  // A chain of three links from a fixed point; the last link is weak.
  Entity* prev = nullptr;
  std::vector<Entity*> links;
  for (int i = 0; i < 3; ++i) {
    Entity* link = Box(w, "Link" + std::to_string(i), {12, 8 - 1.1f * i, 4}, {0.2f, 1, 0.2f}, 1);
    auto* h = link->AddComponent<HingeJoint>();
    h->anchor = {0, 0.55f, 0};
    h->axis = {0, 0, 1};
    h->connectedBody = prev ? prev->GetComponent<Rigidbody>() : nullptr;
    if (i == 2) h->breakForce = 32;
    link->AddComponent<HookLog>();
    link->GetComponent<Rigidbody>()->velocity = {3, 0, 1};
    links.push_back(link);
    prev = link;
  }
  bodies.insert(bodies.end(), links.begin(), links.end());
  bodies.push_back(pusher);

  StateHash s;
  std::vector<uint64_t> out;
  auto& physics = w.System<PhysicsWorld>();
  for (int step = 0; step < 400; ++step) {
    float t = 0.02f * step;
    pusher->transform().SetPosition({-8 + 4 * std::sin(t), 1.5f, 18});
    if (step == 60) physics.IgnoreLayerCollision(8, 0);
    if (step == 90) physics.IgnoreLayerCollision(8, 0, false);
    if (step == 120) bodies[3]->GetComponent<Collider>()->SetEnabled(false);
    if (step == 140) bodies[3]->GetComponent<Collider>()->SetEnabled(true);
    if (step == 150) {
      w.Destroy(bodies[5]);
      bodies.erase(bodies.begin() + 5);
    }
    if (step == 170) bodies[6]->GetComponent<Rigidbody>()->SetEnabled(false);
    if (step == 200) bodies[6]->GetComponent<Rigidbody>()->SetEnabled(true);
    if (step == 220) bodies[7]->GetComponent<Rigidbody>()->AddForce({0, 400, 50}, ForceMode::Impulse);
    if (step == 240) links[1]->GetComponent<HingeJoint>()->axis = {1, 0, 0};
    if (step == 260) {
      Entity* late = Box(w, "Late", {0, 6, 10}, {1, 1, 1}, 5);
      late->GetComponent<Rigidbody>()->angularVelocity = {0, 3, 1};
      bodies.push_back(late);
    }
    if (step == 300) bodies[9]->GetComponent<Rigidbody>()->isKinematic = true;
    if (step == 330) bodies[9]->GetComponent<Rigidbody>()->isKinematic = false;
    w.Frame(0.02f);
    for (Entity* e : bodies) {
      s.V(e->transform().position());
      s.Q(e->transform().rotation());
      if (auto* rb = e->GetComponent<Rigidbody>()) {
        s.V(rb->velocity);
        s.V(rb->angularVelocity);
      }
      if (auto* h = e->GetComponent<HingeJoint>()) s.F(h->angle), s.F(h->currentForce());
      if (auto* l = e->GetComponent<HookLog>()) {
        for (const std::string& line : l->lines) s.S(line);
        for (const Collision& c : l->hits) s.V(c.relativeVelocity), s.V(c.impulse);
        l->Clear();
      }
    }
    for (HookLog* l : {log, zoneLog, pusherLog}) {
      for (const std::string& line : l->lines) s.S(line);
      l->Clear();
    }
    RaycastHit hit;
    if (physics.Raycast({0, 20, 10 + std::sin(t) * 5}, {0, -1, 0}, hit)) {
      s.S(hit.entity()->name());
      s.V(hit.point);
      s.F(hit.distance);
    }
    if (step % 50 == 49) out.push_back(s.h);
  }
  return out;
}

std::string Source(const std::vector<uint64_t>& v) {
  std::string text = "{";
  char buf[32];
  for (size_t i = 0; i < v.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s0x%016llxull", i ? ", " : "", static_cast<unsigned long long>(v[i]));
    text += buf;
  }
  return text + "}";
}

const std::vector<uint64_t> kGolden = {0x5c4c3b76aa72a1b3ull, 0x51ff25380116f8ddull, 0x0981560c647a3660ull,
                                       0xfd8a7a0b185dd790ull, 0xa7fe6dcec66cc1a5ull, 0xb554306f0c6dfa9aull,
                                       0xb47d4bda1cfb54d7ull, 0x4e73a1cd73063d60ull};

TEST(PhysicsGolden, ARecordedRunKeepsEveryBit) {
  std::vector<uint64_t> got = Record();
  EXPECT_EQ(got, kGolden) << "recorded " << Source(got);
}

}  // namespace
}  // namespace kc::test
