// Which of the 32 layers collide with which. Symmetric; every pair collides until told
// otherwise. Triggers obey it too.
#pragma once

#include <array>
#include <cstdint>

namespace kc {

class CollisionMatrix {
 public:
  static constexpr int kLayers = 32;

  CollisionMatrix();

  // Out-of-range layers are ignored (and never collide).
  void Set(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  // Bit l set: layer l collides with `layer`.
  uint32_t MaskOf(int layer) const;
  void Reset();
  // Bumped on every change, so the physics scene can refilter its pairs.
  uint64_t version() const { return version_; }

 private:
  std::array<uint32_t, kLayers> masks_{};
  uint64_t version_ = 1;
};

}  // namespace kc
