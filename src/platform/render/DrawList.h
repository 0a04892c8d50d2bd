// What one camera draws, in drawing order: the gather step (DrawGather.cpp) picks the
// lights that reach the camera and the items it sees, the sort step (DrawSort.cpp) puts
// them in order, and the main pass draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/CameraPass.h"

namespace kc {

struct DrawEntry {
  int queue = Queue(RenderQueue::Geometry);
  float dist = 0;  // along the camera's forward axis
  DrawKind kind = DrawKind::Mesh;
  size_t index = 0;  // into the frame's list of that kind
  // Opaque meshes: their material's and mesh's order of first appearance in the frame,
  // so that the drawing order (which decides between surfaces at the same depth) follows
  // the scene, not where the assets happen to lie in memory.
  uint32_t materialRank = 0;
  uint32_t meshRank = 0;
  float groupDist = 0;  // the nearest dist of its mesh and material (the sort's)
};

struct DrawList {
  std::vector<DrawEntry> opaque;                     // meshes of the opaque queues
  std::vector<DrawEntry> transparent;                // everything drawn back to front
  std::unordered_map<const void*, uint32_t> ranks;   // scratch of the gather step
  std::unordered_map<uint64_t, float> groupNearest;  // scratch of the sort step
  void Clear() {
    opaque.clear();
    transparent.clear();
    ranks.clear();
  }
};

// The sun (the scene's chosen one, else the brightest directional light) and the point and
// spot lights nearest the camera, into pass.
void GatherLights(const RenderFrame& frame, CameraPass& pass);
// The items of the frame the camera shows: in its culling mask, in its frustum (meshes),
// split into opaque and transparent.
void GatherDraws(const RenderFrame& frame, const CameraPass& pass, DrawList& out, RenderStats& stats);
// Opaque meshes by queue, then front to back by groups of one material and mesh (copies of
// one mesh become one instanced draw), front to back within a group; transparent things
// by queue, back to front. Ties keep the gathered order.
void SortDraws(const RenderFrame& frame, DrawList& list);

}  // namespace kc
