// Shared helpers of the paint-shop and appearance tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace kc::test {

// Each call makes a separate material, so tests can tell copies from originals by comparing
// pointers.
inline std::shared_ptr<Material> Mat(const char* shader, const char* name) {
  auto m = std::make_shared<Material>(shader);
  m->SetName(name);
  return m;
}

// The path is only a label on a texture built in memory; no file is read.
inline std::shared_ptr<Texture> Pic(Color c, const char* path) {
  auto t = Texture::Solid(c);
  t->SetPath(path);
  return t;
}

// The tolerance applies to each channel separately, alpha included.
inline void ExpectColorNear(const Color& a, const Color& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace kc::test
