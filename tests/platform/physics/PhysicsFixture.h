// Small builders for physics tests: a World stepped at 50 Hz, boxes and spheres, and a
// component that writes down the physics hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kc::test {

// Records "enter Other", "stay Other", "exit Other", "hit Other", "break 12.3".
class HookLog : public Component {
 public:
  std::vector<std::string> lines;
  // Filled only by OnCollisionEnter, in step with the "hit" entries of lines, so hits[i] belongs
  // to the i-th "hit" line, not to lines[i].
  std::vector<Collision> hits;
  void OnTriggerEnter(Collider& o) override { lines.push_back("enter " + o.entity().name()); }
  void OnTriggerStay(Collider& o) override { lines.push_back("stay " + o.entity().name()); }
  void OnTriggerExit(Collider& o) override { lines.push_back("exit " + o.entity().name()); }
  void OnCollisionEnter(const Collision& c) override {
    lines.push_back("hit " + c.collider->entity().name());
    hits.push_back(c);
  }
  // std::to_string writes six decimals, so 12.3 is logged as "break 12.300000"; match the prefix
  // and parse the rest.
  void OnJointBreak(float force) override { lines.push_back("break " + std::to_string(force)); }
  // Compares whole lines: "hit Box" does not count "hit Box1".
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  void Clear() {
    lines.clear();
    hits.clear();
  }
};

inline void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(0.02f);
}

// pos is in world space even with a parent, because SetPosition runs after the entity is parented.
inline Entity* Box(World& w, const std::string& name, Vec3 pos, Vec3 size, float mass = 0,
                   Entity* parent = nullptr) {
  Entity* e = w.CreateEntity(name, parent);
  e->transform().SetPosition(pos);
  auto* c = e->AddComponent<BoxCollider>();
  c->size = size;
  // With mass 0 or less no Rigidbody is added: the collider stays static, or joins the body of a
  // parent that has one.
  if (mass > 0) e->AddComponent<Rigidbody>()->mass = mass;
  return e;
}

inline Entity* Ball(World& w, const std::string& name, Vec3 pos, float radius, float mass = 0) {
  Entity* e = w.CreateEntity(name);
  e->transform().SetPosition(pos);
  e->AddComponent<SphereCollider>()->radius = radius;
  if (mass > 0) e->AddComponent<Rigidbody>()->mass = mass;
  return e;
}

inline Entity* Ground(World& w, int layer = 0) {
  // One unit high and centred at -0.5, so its top face lies at y = 0.
  Entity* g = Box(w, "Ground", {0, -0.5f, 0}, {200, 1, 200});
  g->SetLayer(layer);
  return g;
}

}  // namespace kc::test
