// Position, rotation and scale of an entity, local to its parent, and the parent/child
// tree. World values are computed from the chain of parents; re-parenting keeps the
// world pose unless asked not to.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace kc {

class Entity;

// What scene files and the console may give a transform: a coordinate within 10,000 km of
// the origin and a scale factor within 100,000 either way. Beyond them single-precision
// physics and rendering break down (a scale of 1e30 turns positions into NaN).
inline constexpr float kMaxCoordinate = 1e7f;  // metres
inline constexpr float kMaxScale = 1e5f;

class Transform {
 public:
  explicit Transform(Entity& owner) : entity_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Entity& entity() const { return entity_; }

  // ---- local pose ----
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  // ---- world pose ----
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;

  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  // keepWorldPose: the entity stays where it is in the world (its local pose changes).
  void SetParent(Transform* parent, bool keepWorldPose = true);
  void DetachChildren();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  // A descendant by a path of names: "Body/Door_L". Inactive ones count.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;

  // Bumped on every change of this transform or an ancestor, so followers (physics bodies,
  // renderers) can tell a move made by game code.
  uint64_t version() const;

 private:
  friend class Entity;
  friend class World;
  void Touch() { ++ownVersion_; }

  // The world pose, computed from the parent's when this transform or an ancestor moved
  // since the last read (a changed version), so a deep tree is not walked per read.
  struct WorldPose {
    uint64_t version = 0;  // 0: never computed
    Mat4 localToWorld{1.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  const WorldPose& Pose() const;

  Entity& entity_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t ownVersion_ = 1;
  mutable WorldPose pose_;
};

}  // namespace kc
