/*
 * Builds a temporary asset folder and a headless World that reads from it, so a test can supply
 * its own scenes beside the game's linked assets. The constructor completes the folder and the
 * build list before it creates the World; the destructor drops the World first, then the folder it
 * reads from.
 */
#include "support/FuzzWorld.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace kc::fuzz {

std::string SourceAssets() { return std::string(KC_SOURCE_DIR) + "/assets"; }

FuzzWorld::FuzzWorld(std::initializer_list<std::string_view> sceneNames) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kc-fuzz-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern;
  // Every folder of the game's assets but its scenes, which are the target's.
  for (const auto& entry : fs::directory_iterator(SourceAssets())) {
    const std::string name = entry.path().filename().string();
    if (name != "scenes") fs::create_directory_symlink(entry.path(), fs::path(root_) / name);
  }
  fs::create_directories(fs::path(root_) / "scenes");
  std::string list = "{\"scenes\": [";
  bool first = true;
  // DriveTest and Demo give {"scenes": ["DriveTest", "Demo"]}; no names give an empty array.
  for (std::string_view s : sceneNames) {
    list += (first ? "\"" : ", \"") + std::string(s) + "\"";
    first = false;
  }
  Write("scenes/build.json", list + "]}");
  World::Options o;
  o.assetRoot = root_;
  o.seed = 1;
  o.headless = true;
  world_ = std::make_unique<World>(o);
}

FuzzWorld::~FuzzWorld() {
  world_.reset();
  std::error_code ec;
  // remove_all deletes the links without following them; ec keeps a failure from throwing here.
  fs::remove_all(root_, ec);
}

void FuzzWorld::Write(std::string_view relative, const uint8_t* data, size_t size) const {
  const fs::path p = fs::path(root_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzWorld::Frames(int n) {
  for (int i = 0; i < n && !world_->quitRequested(); ++i) world_->Frame(0.02f);
}

}  // namespace kc::fuzz
