/*
 * Keeps a local pose and derives world values from it on demand. The local setters bump a version
 * counter, and the world setters convert into the parent's space and then go through the local
 * ones. Pose() caches the world matrix, rotation and scale until the summed versions along the
 * parent chain change. Re-parenting edits the child lists and tells the World twice: before the
 * link changes, for its root list, and afterwards, for scene and activation.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"

namespace kc {

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
// Normalised here because Pose() and the inverse in SetRotation() rely on a unit quaternion, and
// repeated products drift away from unit length.
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}
Vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(EulerToQuat(d)); }

// The cache key is this transform's own version plus the parent's, which itself sums its
// ancestors. With own 3 and parent 5 the key is 8; moving the parent makes it 9, so the next read
// recomputes. Counters only grow, so an old sum does not come back.
const Transform::WorldPose& Transform::Pose() const {
  const WorldPose* parentPose = parent_ ? &parent_->Pose() : nullptr;
  const uint64_t v = ownVersion_ + (parentPose ? parentPose->version : 0);
  if (pose_.version == v) return pose_;
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (parentPose) {
    pose_.localToWorld = parentPose->localToWorld * local;
    pose_.rotation = glm::normalize(parentPose->rotation * localRotation_);
    // Scales multiply per axis and ignore rotation, so under a rotated, unevenly scaled parent
    // this only approximates what localToWorld does.
    pose_.scale = parentPose->scale * localScale_;
  } else {
    pose_.localToWorld = local;
    pose_.rotation = localRotation_;
    pose_.scale = localScale_;
  }
  pose_.version = v;
  return pose_;
}

Mat4 Transform::localToWorld() const { return Pose().localToWorld; }
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Needs only the parent's pose, so reading a position does not rebuild this transform's own
// matrix.
Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->Pose().localToWorld * Vec4(localPosition_, 1.0f)) : localPosition_;
}
Quat Transform::rotation() const { return Pose().rotation; }
Vec3 Transform::lossyScale() const { return Pose().scale; }
Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(EulerToQuat(d)); }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
// Both calls convert through the parent alone, so neither result depends on the other.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(Pose().localToWorld * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}
void Transform::Rotate(const Vec3& euler, bool worldSpace) {
  Quat r = EulerToQuat(euler);
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}
// Turns the offset from the point, then the orientation by the same rotation. A quarter turn about
// +Y around the origin takes (0, 0, 2) to (2, 0, 0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}
void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Refuse a cycle: the new parent may not be this transform or one of its descendants.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  // The world values must be read while the old parent is still linked; they cannot be recovered
  // after the switch.
  uint64_t before = version();
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  // Runs before parent_ changes, because ReparentEntity compares the old parent with the new one.
  entity_.world().ReparentEntity(&entity_, parent ? &parent->entity_ : nullptr);
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * rot) : rot;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Dividing by the parent's scale keeps the world scale. An axis where the parent is 0 cannot
    // be divided, so it takes the world value as its local one.
    localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  // Keeps the version rising across the move. Own 1 under a parent at 5 gives 6; moved under a
  // parent at 2, own becomes 1 + 6 + 1 = 8 and the version 10. Without this it would drop to 3,
  // and could match a key seen before.
  ownVersion_ += before + 1;
  entity_.world().HierarchyChanged(&entity_);
}

void Transform::DetachChildren() {
  // A copy, because SetParent erases from children_ during the loop.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return entity_.world().RootIndexOf(&entity_);
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the erase, so the largest index means last: with three children, 9 becomes 2.
  i = std::clamp(i, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + i, this);
}

// Takes the first child matching each name and does not go back to try a namesake. Empty parts are
// skipped, so "Body//Door_L" equals "Body/Door_L", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->entity_.name() == part && !c->entity_.destroyQueued()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

uint64_t Transform::version() const { return Pose().version; }

}  // namespace kc
