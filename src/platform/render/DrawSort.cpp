#include <algorithm>

#include "platform/render/DrawList.h"

namespace kc {

void SortDraws(const RenderFrame& frame, DrawList& list) {
  (void)frame;
  std::stable_sort(list.opaque.begin(), list.opaque.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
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
