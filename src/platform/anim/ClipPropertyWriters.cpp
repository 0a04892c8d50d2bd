/*
 * Keeps one process-wide list of writers, each under its prefix, and searches it in order.
 * Registering a known prefix replaces its writer in place.
 */
#include "platform/anim/ClipPropertyWriters.h"

namespace kc {

ClipPropertyWriters& ClipPropertyWriters::Instance() {
  static ClipPropertyWriters w;
  return w;
}

void ClipPropertyWriters::Register(std::string prefix, ClipPropertyWriter writer) {
  for (auto& [p, w] : writers_)
    if (p == prefix) {
      w = std::move(writer);
      return;
    }
  writers_.emplace_back(std::move(prefix), std::move(writer));
}

// The result points into writers_, so adding another prefix may invalidate it.
const ClipPropertyWriter* ClipPropertyWriters::Find(std::string_view prefix) const {
  for (const auto& [p, w] : writers_)
    if (p == prefix) return &w;
  return nullptr;
}

}  // namespace kc
