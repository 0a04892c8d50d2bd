// What the fuzz targets share: a World reading the game's assets through a folder of its
// own (the game's asset folders linked in, and a scenes/ folder the target writes), with
// the save data in memory and no window.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace kc {
void RegisterLinkedModules();
}

namespace kc::fuzz {

class FuzzWorld {
 public:
  // sceneNames: the build list of the scenes/ folder (the target writes their files).
  explicit FuzzWorld(std::initializer_list<std::string_view> sceneNames);
  ~FuzzWorld();
  World& world() { return *world_; }
  const std::string& root() const { return root_; }
  // Writes a file under the folder (scenes/..., prefabs/fuzz/...).
  void Write(std::string_view relative, const uint8_t* data, size_t size) const;
  void Write(std::string_view relative, std::string_view text) const {
    Write(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Runs frames of 1/50 s.
  void Frames(int n);

 private:
  std::string root_;
  std::unique_ptr<World> world_;
};

// The game's asset folder in the source tree.
std::string SourceAssets();

}  // namespace kc::fuzz
