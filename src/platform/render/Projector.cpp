/*
 * Turns an entity's pose and the projection fields into the matrix that carries world points into
 * the projector's clip space, and queues it with the frame when there is a material.
 */
#include "platform/render/Projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace kc {

void Projector::Describe(Schema<Projector>& s) {
  s.Field("material", &Projector::material);
  s.Field("nearClipPlane", &Projector::nearClipPlane).Unit("metres");
  s.Field("farClipPlane", &Projector::farClipPlane).Unit("metres");
  s.Field("fieldOfView", &Projector::fieldOfView).Unit("degrees");
  s.Field("aspectRatio", &Projector::aspectRatio);
  s.Field("orthographic", &Projector::orthographic);
  s.Field("orthographicSize", &Projector::orthographicSize).Unit("metres");
  s.Field("ignoreLayers", &Projector::ignoreLayers);
}

ProjectorItem Projector::ToItem() const {
  ProjectorItem p;
  p.material = material.get();
  const Transform& t = transform();
  // Built from position and rotation alone, so the entity's scale does not stretch the projection.
  Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Keeps near above zero and far beyond near, as the projections divide by their difference; 0
  // and 0 become 0.001 and 0.002.
  float n = std::max(nearClipPlane, 1e-3f), f = std::max(farClipPlane, n + 1e-3f);
  // orthographicSize is half the height: 5 with an aspect of 2 covers 20 x 10 metres.
  Mat4 proj = orthographic ? glm::orthoLH_NO(-orthographicSize * aspectRatio, orthographicSize * aspectRatio,
                                             -orthographicSize, orthographicSize, n, f)
                           : glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)),
                                                   std::max(aspectRatio, 1e-3f), n, f);
  p.viewProj = proj * glm::inverse(world);
  p.position = t.position();
  p.direction = t.forward();
  p.ignoreLayers = ignoreLayers.value;
  p.layer = entity().layer();
  return p;
}

void Projector::Submit(RenderFrame& frame, const SubmitContext&) {
  if (material) frame.projectors.push_back(ToItem());
}

KC_COMPONENT(Projector);

}  // namespace kc
