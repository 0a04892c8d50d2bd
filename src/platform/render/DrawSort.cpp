#include <algorithm>

#include "platform/render/DrawList.h"

namespace kc {

void SortDraws(const RenderFrame& frame, DrawList& list) {
  (void)frame;
  // Copies of one mesh with one material stay together (one instanced draw), and the
  // groups go front to back by their nearest member, so that near things hide what is
  // behind them before it is shaded.
  auto& nearest = list.groupNearest;
  nearest.clear();
  for (const DrawEntry& e : list.opaque) {
    const uint64_t key = (static_cast<uint64_t>(e.materialRank) << 32) | e.meshRank;
    auto [it, fresh] = nearest.try_emplace(key, e.dist);
    if (!fresh) it->second = std::min(it->second, e.dist);
  }
  for (DrawEntry& e : list.opaque)
    e.groupDist = nearest[(static_cast<uint64_t>(e.materialRank) << 32) | e.meshRank];
  std::stable_sort(list.opaque.begin(), list.opaque.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.groupDist != b.groupDist) return a.groupDist < b.groupDist;
    if (a.materialRank != b.materialRank) return a.materialRank < b.materialRank;
    if (a.meshRank != b.meshRank) return a.meshRank < b.meshRank;
    return a.dist < b.dist;
  });
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const DrawEntry& a, const DrawEntry& b) {
                     return a.queue != b.queue ? a.queue < b.queue : a.dist > b.dist;
                   });
}

}  // namespace kc
