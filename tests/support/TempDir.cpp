/*
 * Makes, fills and removes the folders that tests work in. Base() picks the parent folder, the
 * constructor creates a unique one in it, and the destructor deletes it with all its contents. An
 * empty path marks an object that owns nothing, such as one moved from.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace kc::test {

namespace fs = std::filesystem;

namespace {

fs::path Base() {
  // An empty variable counts as unset.
  const char* base = std::getenv("KC_TEST_TMP");
  fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
  fs::create_directories(root);
  return root;
}

}  // namespace

std::string KeptDir(std::string_view name) {
  const fs::path p = Base() / name;
  fs::create_directories(p);
  return p.string();
}

TempDir::TempDir(std::string_view prefix) {
  const fs::path root = Base();
  std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, which then
  // holds the real path.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "could not make a temporary folder " << pattern;
  path_ = std::move(pattern);
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    // The folder owned so far would otherwise stay on disk with no owner.
    Remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void TempDir::Remove() {
  if (path_.empty()) return;
  // With an error code, remove_all reports failure without throwing, which matters as the
  // destructor calls this.
  std::error_code ec;
  fs::remove_all(path_, ec);  // what cannot be removed stays for the next clean of the build
  path_.clear();
}

std::string TempDir::operator/(std::string_view relative) const {
  return (fs::path(path_) / relative).string();
}

void TempDir::Write(std::string_view relative, std::string_view contents) const {
  const fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) ADD_FAILURE() << "could not write " << full;
}

World::Options AssetDir::Options() const {
  World::Options o;
  o.assetRoot = path();
  o.seed = 1;
  return o;
}

}  // namespace kc::test
