/*
 * Turns a camera's fields and its entity's transform into view and projection matrices, and uses
 * them to convert points between world, viewport and screen. Nothing is cached: each conversion
 * rebuilds its matrices, so a changed field counts from the next call. Enabling enters the camera
 * in the RenderRegistry, which is where Main looks for it. For drawing, Submit takes the snapshot
 * built by ToItem, adds the entity's image effects and appends it to the frame.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace kc {

void Camera::Describe(Schema<Camera>& s) {
  s.Field("fieldOfView", &Camera::fieldOfView).Unit("degrees");
  s.Field("nearClipPlane", &Camera::nearClipPlane).Unit("metres");
  s.Field("farClipPlane", &Camera::farClipPlane).Unit("metres");
  s.Field("depth", &Camera::depth);
  s.Field("cullingMask", &Camera::cullingMask);
  s.Field("clearFlags", &Camera::clearFlags);
  s.Field("backgroundColor", &Camera::backgroundColor);
  s.Field("rect", &Camera::rect);
  s.Field("orthographic", &Camera::orthographic);
  s.Field("orthographicSize", &Camera::orthographicSize).Unit("metres");
}

Camera* Camera::Main(World& world) {
  for (Camera* c : world.System<RenderRegistry>().cameras())
    if (c->entity().CompareTag("MainCamera")) return c;
  return nullptr;
}

// The rect scales the screen size first: half the width of a 1920x1080 screen gives 960 / 1080,
// about 0.89. A zero height yields 1 instead of a division by zero.
float Camera::Aspect() const {
  const Screen& s = const_cast<Camera*>(this)->world().screen();
  float w = s.width * rect.z, h = s.height * rect.w;
  return h > 0 ? w / h : 1.0f;
}

// The inverse of the entity's pose, built from position and rotation only, so that a scaled entity
// does not scale the picture.
Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  // Keeps the depth range from collapsing: near 0.3 with far 0 gives a far plane of 0.301.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize, w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), Aspect(), n, f);
}

// x and y run from 0 to 1 across the camera's own rect, while z is the view-space depth in metres,
// not the clip depth. Behind a perspective camera clip.w is negative and x and y come out
// mirrored, so check z > 0 before using them.
Vec3 Camera::WorldToViewportPoint(const Vec3& p) const {
  Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(p, 1);
  Vec3 v = Vec3(ViewMatrix() * Vec4(p, 1));
  float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  const Screen& s = const_cast<Camera*>(this)->world().screen();
  Vec3 v = WorldToViewportPoint(p);
  return {(rect.x + v.x * rect.z) * s.width, (rect.y + v.y * rect.w) * s.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& q) const {
  Ray r = ScreenPointToRay({q.x, q.y});
  // q.z is the distance along the camera's forward axis.
  float along = glm::dot(r.direction, transform().forward());
  if (orthographic) return r.origin + r.direction * q.z;
  // The depth is measured along the forward axis but the ray runs at an angle, so its length is
  // divided by the cosine: at 60 degrees off the axis, depth 10 needs 20 metres of ray.
  return transform().position() + r.direction * (q.z / std::max(along, 1e-6f));
}

// Undoes the rect mapping of WorldToScreenPoint, then unprojects the pixel at clip depths -1 and
// 1. The ray therefore starts on the near plane, not at the camera.
Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
  const Screen& s = const_cast<Camera*>(this)->world().screen();
  float vx = (pixel.x / std::max(1, s.width) - rect.x) / std::max(rect.z, 1e-6f);
  float vy = (pixel.y / std::max(1, s.height) - rect.y) / std::max(rect.w, 1e-6f);
  Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  Vec4 a = inv * Vec4(vx * 2 - 1, vy * 2 - 1, -1, 1);
  Vec4 b = inv * Vec4(vx * 2 - 1, vy * 2 - 1, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

void Camera::SetCullingMask(const std::vector<std::string>& layerNames) {
  std::vector<std::string> unknown;
  cullingMask = CullingMask::FromNames(world(), layerNames, &unknown);
  for (const std::string& u : unknown) world().log().Warning("Camera " + entity().name() + ": unknown layer " + u);
}

CameraItem Camera::ToItem() const {
  CameraItem c;
  c.view = ViewMatrix();
  c.projection = ProjectionMatrix();
  c.position = transform().position();
  c.forward = transform().forward();
  c.nearClip = nearClipPlane;
  c.farClip = farClipPlane;
  c.depth = depth;
  c.cullingMask = cullingMask.value;
  c.clearFlags = clearFlags;
  c.background = backgroundColor;
  c.rect = rect;
  return c;
}

void Camera::Submit(RenderFrame& frame, const SubmitContext&) {
  CameraItem item = ToItem();
  for (const auto& comp : entity().components()) {
    Component* k = comp.get();
    if (k == this || !k->IsActiveAndEnabled()) continue;
    // Effects are queued in component order, which is the order they are listed in the item.
    if (k->type() && (k->type()->hooks & kHookRenderImage)) item.effects.push_back({nullptr, k});
  }
  frame.cameras.push_back(std::move(item));
}

void Camera::OnEnable() {
  RenderComponent::OnEnable();
  world().System<RenderRegistry>().AddCamera(this);
}

void Camera::OnDisable() {
  RenderComponent::OnDisable();
  world().System<RenderRegistry>().RemoveCamera(this);
}

KC_COMPONENT(Camera);

}  // namespace kc
