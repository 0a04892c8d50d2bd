// Shared helpers of the paint-shop and appearance tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kc::test {

// A fresh folder for one test, under KC_TEST_TMP when ctest sets it.
inline std::string MakeTempDir() {
  const char* base = std::getenv("KC_TEST_TMP");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(root);
  std::string templ = (root / "appearance-XXXXXX").string();
  char* made = mkdtemp(templ.data());
  EXPECT_NE(made, nullptr);
  return templ;
}

inline std::shared_ptr<Material> Mat(const char* shader, const char* name) {
  auto m = std::make_shared<Material>(shader);
  m->SetName(name);
  return m;
}

inline std::shared_ptr<Texture> Pic(Color c, const char* path) {
  auto t = Texture::Solid(c);
  t->SetPath(path);
  return t;
}

inline void ExpectColorNear(const Color& a, const Color& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace kc::test
