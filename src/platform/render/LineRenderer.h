// A polyline drawn as a camera-facing ribbon (ropes, winch cables), with widths and
// colours blended from start to end.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace kc {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // else the points are local to the entity
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool loop = false;

  static void Describe(Schema<LineRenderer>& s);
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int i, const Vec3& p);
  Vec3 GetPosition(int i) const;
  void SetPositions(std::vector<Vec3> ps) { positions = std::move(ps); }
  LineItem ToItem() const;
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
