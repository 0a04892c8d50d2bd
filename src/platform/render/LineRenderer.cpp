/*
 * Holds a line's points and turns them into a world-space LineItem when the frame is gathered.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/World.h"

namespace kc {

void LineRenderer::Describe(Schema<LineRenderer>& s) {
  s.Inherit<Renderer>();
  s.Field("positions", &LineRenderer::positions);
  s.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  s.Field("startWidth", &LineRenderer::startWidth).Unit("metres");
  s.Field("endWidth", &LineRenderer::endWidth).Unit("metres");
  s.Field("startColor", &LineRenderer::startColor);
  s.Field("endColor", &LineRenderer::endColor);
  s.Field("loop", &LineRenderer::loop);
}

// An index outside the list is ignored and does not grow it; SetPositionCount has to make room
// first.
void LineRenderer::SetPosition(int i, const Vec3& p) {
  if (i >= 0 && i < positionCount()) positions[i] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions[i] : Vec3(0);
}

LineItem LineRenderer::ToItem() const {
  LineItem l;
  l.material = sharedMaterial(0);
  l.layer = entity().layer();
  // A copy, so the conversion to world space below leaves the component's own points local.
  l.points = positions;
  if (!useWorldSpace)
    for (Vec3& p : l.points) p = transform().TransformPoint(p);
  l.startWidth = startWidth;
  l.endWidth = endWidth;
  l.startColor = startColor;
  l.endColor = endColor;
  l.loop = loop;
  return l;
}

void LineRenderer::Submit(RenderFrame& frame, const SubmitContext&) {
  // A ribbon needs at least one segment, so zero or one point submits nothing.
  if (positionCount() >= 2) frame.lines.push_back(ToItem());
}

KC_COMPONENT(LineRenderer);

}  // namespace kc
