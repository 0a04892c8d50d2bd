/*
 * Keeps one 32-bit mask per layer, written in pairs so that both layers agree, and a version that
 * tells readers when to look again.
 */
#include "platform/physics/CollisionMatrix.h"

namespace kc {

namespace {
bool InRange(int l) { return l >= 0 && l < CollisionMatrix::kLayers; }
}  // namespace

CollisionMatrix::CollisionMatrix() { Reset(); }

void CollisionMatrix::Reset() {
  masks_.fill(0xffffffffu);
  ++version_;
}

void CollisionMatrix::Set(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) return;
  // Set(3, 5, false) clears bit 5 of mask 3 and bit 3 of mask 5.
  uint32_t bitA = 1u << a, bitB = 1u << b;
  uint32_t beforeA = masks_[a], beforeB = masks_[b];
  if (collide) {
    masks_[a] |= bitB;
    masks_[b] |= bitA;
  } else {
    masks_[a] &= ~bitB;
    masks_[b] &= ~bitA;
  }
  // Setting a pair to what it already is leaves the version alone.
  if (masks_[a] != beforeA || masks_[b] != beforeB) ++version_;
}

bool CollisionMatrix::Collides(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (masks_[a] >> b) & 1u;
}

uint32_t CollisionMatrix::MaskOf(int layer) const { return InRange(layer) ? masks_[layer] : 0u; }

}  // namespace kc
