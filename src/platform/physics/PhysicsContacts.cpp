// Which pairs may touch (layers, bodies, joints), and after each step what touched:
// trigger enter/stay/exit and collision enter, by collider, in a stable order. Nothing
// here runs game code; the events are read after the step.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <mutex>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

namespace {

// A contact closer than this counts as touching (metres); triggers need a true overlap.
constexpr float kTouchDistance = 0.01f;

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<const SceneCollider*>(s0->getUserPointer());
  auto* c1 = static_cast<const SceneCollider*>(s1->getUserPointer());
  if (!c0 || !c1 || c0->scene != c1->scene) return true;
  return c0->scene->layers().Collides(c0->desc.layer, c1->desc.layer);
}

bool PairAllowed(const SceneObject& a, const SceneObject& b) {
  if (!(a.collideMask & b.layerBits) || !(b.collideMask & a.layerBits)) return false;
  if (!a.owner && !b.owner) return false;
  if (a.owner && a.owner == b.owner) return false;
  bool trigger = a.kind == SceneObject::Kind::Trigger || b.kind == SceneObject::Kind::Trigger;
  if (!trigger && !a.dynamic && !b.dynamic) return false;
  if (a.owner && b.owner) {
    const auto& nc = a.owner->noCollide;
    if (std::find(nc.begin(), nc.end(), b.owner) != nc.end()) return false;
  }
  return true;
}

}  // namespace

// Bullet reads these two function pointers for the children of compound shapes. They
// are set once and never change; the state they consult hangs off each shape.
void InstallChildCallbacks() {
  static std::once_flag once;
  std::call_once(once, [] {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  });
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* s0 = static_cast<const SceneObject*>(o0->getUserPointer());
  auto* s1 = static_cast<const SceneObject*>(o1->getUserPointer());
  if (!s0 || !s1) return false;
  return PairAllowed(*s0, *s1);
}

SceneCollider* ColliderOf(const SceneObject& o, int index) {
  if (o.kind != SceneObject::Kind::Body) return o.collider;
  const auto& kids = o.owner->children;
  if (index >= 0 && static_cast<size_t>(index) < kids.size()) return kids[index];
  // A concave child reports a triangle index instead; take the first.
  return kids.empty() ? nullptr : kids[0];
}

// Reads Bullet's contact manifolds after the step into trigger overlaps and solid
// touches by collider pair, then reports what changed since the last step.
void PhysicsScene::CollectPairs() {
  struct Touch {
    PairKey key;
    Vec3 impulse{0};
    std::vector<ContactPointInfo> points;
  };
  std::vector<PairKey> triggers;
  std::vector<Touch> touches;
  btCollisionDispatcher& d = impl_->dispatcher;
  int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int nc = m->getNumContacts();
    if (nc == 0) continue;
    auto* o0 = static_cast<const SceneObject*>(m->getBody0()->getUserPointer());
    auto* o1 = static_cast<const SceneObject*>(m->getBody1()->getUserPointer());
    if (!o0 || !o1) continue;
    bool trig = o0->kind == SceneObject::Kind::Trigger || o1->kind == SceneObject::Kind::Trigger;
    if (!trig && !o0->dynamic && !o1->dynamic) continue;
    for (int k = 0; k < nc; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      float dist = pt.getDistance();
      if (trig ? !(dist < 0) : dist > kTouchDistance) continue;
      SceneCollider* c0 = ColliderOf(*o0, pt.m_index0);
      SceneCollider* c1 = ColliderOf(*o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (trig) {
        // The trigger first; of two triggers, the one made first.
        bool firstIsTrigger = c0->desc.trigger && (!c1->desc.trigger || c0->seq < c1->seq);
        SceneCollider* t = firstIsTrigger ? c0 : c1;
        SceneCollider* o = firstIsTrigger ? c1 : c0;
        triggers.push_back({t->seq, o->seq, t, o});
      } else {
        bool flip = c1->seq < c0->seq;
        Touch t;
        t.key = flip ? PairKey{c1->seq, c0->seq, c1, c0} : PairKey{c0->seq, c1->seq, c0, c1};
        // Bullet's normal points from body 1 towards body 0.
        Vec3 normal = FromBt(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
        ContactPointInfo info;
        info.point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
        info.normal = normal;
        info.separation = dist;
        t.points.push_back(info);
        t.impulse = normal * pt.getAppliedImpulse();
        touches.push_back(std::move(t));
      }
    }
  }

  // Triggers: a merge of this step's sorted pairs against the last step's.
  std::sort(triggers.begin(), triggers.end());
  triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
  size_t i = 0, j = 0;
  auto emit = [&](PhysicsEvent::Type type, const PairKey& k) {
    PhysicsEvent e;
    e.type = type;
    e.a = k.a->user;
    e.b = k.b->user;
    events_.push_back(std::move(e));
  };
  while (i < triggers.size() || j < triggerPairs_.size()) {
    if (j == triggerPairs_.size() || (i < triggers.size() && triggers[i] < triggerPairs_[j])) {
      emit(PhysicsEvent::Type::TriggerEnter, triggers[i++]);
    } else if (i == triggers.size() || triggerPairs_[j] < triggers[i]) {
      emit(PhysicsEvent::Type::TriggerExit, triggerPairs_[j++]);
    } else {
      emit(PhysicsEvent::Type::TriggerStay, triggers[i]);
      ++i;
      ++j;
    }
  }
  triggerPairs_ = std::move(triggers);

  // Solids: a pair touching now and not in the last step enters, with all its points.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const Touch& x, const Touch& y) { return x.key < y.key; });
  std::vector<PairKey> contacts;
  for (size_t t = 0; t < touches.size();) {
    size_t e = t + 1;
    while (e < touches.size() && touches[e].key == touches[t].key) ++e;
    const PairKey& key = touches[t].key;
    contacts.push_back(key);
    if (!std::binary_search(contactPairs_.begin(), contactPairs_.end(), key)) {
      PhysicsEvent ev;
      ev.type = PhysicsEvent::Type::CollisionEnter;
      ev.a = key.a->user;
      ev.b = key.b->user;
      for (size_t q = t; q < e; ++q) {
        ev.impulse += touches[q].impulse;
        ev.contacts.insert(ev.contacts.end(), touches[q].points.begin(), touches[q].points.end());
      }
      // The velocities from before the step: after it the solver has already parted them.
      auto velAt = [](const SceneBody* b, const Vec3& p) {
        if (!b || b->desc.kinematic) return b ? FromBt(b->rb->getLinearVelocity()) : Vec3(0);
        return FromBt(b->preLin + b->preAng.cross(ToBt(p) - b->preCom));
      };
      Vec3 p = ev.contacts.empty() ? Vec3(0) : ev.contacts[0].point;
      ev.relativeVelocity = velAt(key.a->body, p) - velAt(key.b->body, p);
      events_.push_back(std::move(ev));
    }
    t = e;
  }
  contactPairs_ = std::move(contacts);
}

// Forgets a collider's pairs; its trigger pairs report their exit with the next step.
void PhysicsScene::DropPairsOf(SceneCollider* c, bool reportExit) {
  auto it = std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), [&](const PairKey& k) {
    if (k.a != c && k.b != c) return false;
    if (reportExit) {
      PhysicsEvent e;
      e.type = PhysicsEvent::Type::TriggerExit;
      e.a = k.a->user;
      e.b = k.b->user;
      pendingExits_.push_back(std::move(e));
    }
    return true;
  });
  triggerPairs_.erase(it, triggerPairs_.end());
  contactPairs_.erase(std::remove_if(contactPairs_.begin(), contactPairs_.end(),
                                     [&](const PairKey& k) { return k.a == c || k.b == c; }),
                      contactPairs_.end());
}

}  // namespace kc
