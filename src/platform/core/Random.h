// The World's seedable random source (xoshiro128**): the same seed gives the same
// sequence on every machine.
#pragma once

#include <cstdint>

namespace kc {

class Random {
 public:
  explicit Random(uint64_t seed = 0x6b63617221ULL);
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when max <= min.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included.
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1] inclusive, in 2^24 - 1 equal steps

 private:
  uint32_t s_[4];
};

}  // namespace kc
