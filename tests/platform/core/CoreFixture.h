// Shared pieces of the core tests: a temporary asset folder, and a component that
// records every hook into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace kc::test {

inline std::string TempDir(const std::string& name) {
  const char* base = std::getenv("KC_TEST_TMP");
  std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") /
                            ("core-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// An assets folder written by the test: files given as path -> text.
class AssetDir {
 public:
  explicit AssetDir(const std::string& name) : root_(TempDir(name)) {}
  ~AssetDir() { std::filesystem::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) {
    auto full = std::filesystem::path(root_) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }
  World::Options Options() const {
    World::Options o;
    o.assetRoot = root_;
    o.seed = 1;
    return o;
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

using Journal = std::vector<std::string>;

// Writes "<Name>.<Hook>" for each hook; Name is a field so scenes can set it.
class Recorder : public Component {
 public:
  std::string Name = "r";
  Journal* journal = nullptr;

  static void Describe(Schema<Recorder>& s);
  void Note(const char* hook) {
    if (journal) journal->push_back(Name + "." + hook);
  }
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void Say(std::string text) { Note(text.c_str()); }
  void Add(int n) { counter += n; }
  int counter = 0;
};

}  // namespace kc::test
