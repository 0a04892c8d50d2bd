// World poses are cached per transform; every change of the transform or of an ancestor
// (move, rotate, scale, re-parent) must be seen by the next read of a descendant.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"

namespace kc::test {
namespace {

// The world matrix computed from scratch, parent by parent.
Mat4 Uncached(const Transform& t) {
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? Uncached(*t.parent()) * local : local;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
  World w;
  Entity* a = w.CreateEntity("A");
  Entity* b = w.CreateEntity("B", a);
  Entity* c = w.CreateEntity("C", b);
  Entity* other = w.CreateEntity("Other");
  other->transform().SetLocalPosition({0, 10, 0});
  c->transform().SetLocalPosition({1, 2, 3});
  Transform& leaf = c->transform();

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"move the root", [&] { a->transform().SetLocalPosition({5, 0, 0}); }},
      {"rotate the middle", [&] { b->transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"scale the root", [&] { a->transform().SetLocalScale({2, 2, 2}); }},
      {"move the leaf in world space", [&] { leaf.SetPosition({7, 7, 7}); }},
      {"re-parent the middle, keeping the pose", [&] { b->transform().SetParent(&other->transform(), true); }},
      {"move the new parent", [&] { other->transform().SetLocalPosition({0, -3, 1}); }},
      {"re-parent the middle, keeping the local pose", [&] { b->transform().SetParent(nullptr, false); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    (void)leaf.position();  // fill the caches before the change
    const uint64_t before = leaf.version();
    s.change();
    EXPECT_GT(leaf.version(), before);
    ExpectNear(leaf.position(), Vec3(Uncached(leaf) * Vec4(0, 0, 0, 1)));
    ExpectNear(leaf.TransformPoint({0, 0, 1}), Vec3(Uncached(leaf) * Vec4(0, 0, 1, 1)));
  }
}

}  // namespace
}  // namespace kc::test
