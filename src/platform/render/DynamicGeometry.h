// The triangles of items made fresh each frame: camera-facing particle quads, line
// ribbons that turn towards the camera, and 3D text glyph quads. Vertices are position,
// uv and colour (kDynamicFloats floats), in the order the dynamic program reads them.
#pragma once

#include <vector>

#include "platform/render/RenderFrame.h"

namespace kc {

constexpr int kDynamicFloats = 9;

// Quads in world space facing the camera (right and up are the camera's axes).
void BillboardVertices(const BillboardItem& b, const Vec3& camRight, const Vec3& camUp,
                       std::vector<float>& out);
// A ribbon in world space along the points, widened across the view from camPos.
void LineVertices(const LineItem& l, const Vec3& camPos, const Vec3& camRight, std::vector<float>& out);
// Glyph quads in the text's local plane (its model matrix places them).
void TextVertices(const TextItem& t, std::vector<float>& out);

}  // namespace kc
