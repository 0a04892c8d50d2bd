// Scenes: loaded from assets/scenes/<Name>.json, listed in build order in
// assets/scenes/build.json. A load replaces the current scene at the end of the frame;
// the new scene is built completely before the old one goes, so a broken file leaves the
// game where it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace kc {

class World;
class Entity;
class SceneBuilder;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& path() const { return path_; }
  bool isLoaded() const { return loaded_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool loaded_ = false;
};

// A background load: progress goes from 0 to 1 over frames (reading the files on a
// worker thread up to 0.1, building the entities a slice a frame up to 0.9, 1 once the
// new scene is in); isDone once the new scene has replaced the old one, or when the load
// failed or another load replaced it (then failed is set too).
struct AsyncLoad {
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  std::string sceneName;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  const std::vector<std::string>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  Scene* activeScene() const { return active_.get(); }
  // The scene that holds entities kept across loads.
  Scene* persistentScene() const { return persistent_.get(); }

  // Replaces the current scene at the end of this frame. False (and a log line) when the
  // name or index is not in the build list.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Builds the scene over the following frames, then replaces the current one.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  bool loadPending() const;
  // Why the last load failed; empty after a load that worked.
  const std::string& lastError() const { return lastError_; }
  // Repeatable background loads take the same frames on every run: one frame after the
  // load began they wait for the worker that reads the files, and they build a fixed
  // number of entities a frame. A World without a window loads so (nobody needs it to keep
  // answering; tests and console scripts count on the frames). The windowed game never
  // waits for the files and builds for at most kFrameBudgetMs a frame, so that the window
  // keeps drawing and answering whatever the content costs.
  static constexpr double kFrameBudgetMs = 4;
  void SetRepeatableLoads(bool on) { repeatableLoads_ = on; }
  bool repeatableLoads() const { return repeatableLoads_; }
  // Loads at once, outside the frame (start-up, tests). False when the file is bad.
  bool LoadNow(std::string_view name);

  // Entities built in code go into this scene until one is loaded.
  Scene& SceneForNewEntities();

  // Called by World at the end of the frame.
  void ProcessPending();
  // Scenes that went but are still named by an entity (for tests of the bookkeeping).
  size_t retiredCount() const { return retired_.size(); }

 private:
  struct Pending;
  void Supersede();
  bool Replace(std::unique_ptr<SceneBuilder> built, const std::string& name);
  std::unique_ptr<Scene> MakeScene(const std::string& name);
  void DropRetiredScenes();

  World& world_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> retired_;
  std::unique_ptr<Pending> pending_;
  std::string lastError_;
  bool repeatableLoads_ = true;
};

}  // namespace kc
