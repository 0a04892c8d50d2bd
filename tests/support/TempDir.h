// Folders of one test: each new and empty, under $KC_TEST_TMP (CTest points it into the
// build folder) or else the system's temporary folder, and removed with its object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace kc::test {

class TempDir {
 public:
  // A fresh folder named prefix-XXXXXX.
  explicit TempDir(std::string_view prefix = "kc");
  ~TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file or folder inside (whether it exists or not).
  std::string operator/(std::string_view relative) const;
  // Writes a file inside, making the folders on its way; the contents go as they are.
  void Write(std::string_view relative, std::string_view contents) const;
  void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  void Remove();
  std::string path_;
};

// A folder under $KC_TEST_TMP (or the system's temporary folder) that is kept after the
// test, for files a person may want to look at when it fails (screenshots): name/.
std::string KeptDir(std::string_view name);

// An assets folder that the test writes, for a World that loads its scenes and assets.
class AssetDir : public TempDir {
 public:
  explicit AssetDir(std::string_view prefix = "assets") : TempDir(prefix) {}
  const std::string& root() const { return path(); }
  // A World reading this folder, with a fixed random seed.
  World::Options Options() const;
};

}  // namespace kc::test
