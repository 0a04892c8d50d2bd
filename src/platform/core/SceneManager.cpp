#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/JsonCodec.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneFileReader.h"
#include "platform/core/World.h"

namespace kc {

namespace {
constexpr int kEntitiesPerFrame = 64;  // background loads build this many entities a frame
// How a background load's progress is shared out: reading the files off the main thread,
// then building the entities; the last part is the replacement itself.
constexpr float kReadShare = 0.1f;
constexpr float kBuildShare = 0.8f;
}  // namespace

struct SceneManager::Pending {
  std::string name;
  std::shared_ptr<AsyncLoad> async;  // null: a plain load, done in one go
  std::unique_ptr<SceneFileReader> reader;  // background loads: the files, off the main thread
  std::unique_ptr<SceneBuilder> builder;
  bool begun = false;
};

SceneManager::SceneManager(World& world) : world_(world), repeatableLoads_(world.options().headless) {
  persistent_ = MakeScene("DontDestroyOnLoad");
  persistent_->loaded_ = true;
  if (!world_.assets().Exists("scenes/build.json")) {
    world_.log().Warning("scenes/build.json is missing: no scenes can be loaded by name");
    return;
  }
  try {
    Json j = world_.assets().ReadJson("scenes/build.json");
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
      throw std::runtime_error("expected {\"scenes\": [\"Name\", ...]}");
    for (auto& s : j["scenes"])
      if (s.is_string()) buildList_.push_back(s.get<std::string>());
  } catch (const std::exception& ex) {
    world_.log().Error(std::string("scenes/build.json: ") + ex.what());
  }
}

SceneManager::~SceneManager() = default;

std::unique_ptr<Scene> SceneManager::MakeScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->buildIndex_ = BuildIndexOf(name);
  s->path_ = "scenes/" + name + ".json";
  return s;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

Scene& SceneManager::SceneForNewEntities() {
  if (!active_) {
    active_ = MakeScene("Untitled");
    active_->loaded_ = true;
  }
  return *active_;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    world_.log().Error("scene \"" + std::string(name) + "\" is not in the build list");
    return false;
  }
  Supersede();
  pending_ = std::make_unique<Pending>();
  pending_->name = std::string(name);
  return true;
}

// A load asked for while another is under way replaces it; a background load that is
// dropped so reports that it failed, so nobody waits for it.
void SceneManager::Supersede() {
  if (!pending_) return;
  if (pending_->async && !pending_->async->isDone) {
    world_.log().Warning("the load of scene \"" + pending_->name + "\" was replaced by another before it finished");
    pending_->async->isDone = pending_->async->failed = true;
  }
  pending_.reset();
  world_.assets().DropPreread();
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    world_.log().Error("there is no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->sceneName = std::string(name);
  if (BuildIndexOf(name) < 0) {
    world_.log().Error("scene \"" + std::string(name) + "\" is not in the build list");
    op->isDone = op->failed = true;
    return op;
  }
  Supersede();
  pending_ = std::make_unique<Pending>();
  pending_->name = std::string(name);
  pending_->async = op;
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    auto op = std::make_shared<AsyncLoad>();
    world_.log().Error("there is no scene with build index " + std::to_string(buildIndex));
    op->isDone = op->failed = true;
    return op;
  }
  return LoadSceneAsync(buildList_[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::loadPending() const { return pending_ != nullptr; }

static std::unique_ptr<SceneBuilder> BeginBuild(World& w, const std::string& name, std::string& error) {
  const std::string path = "scenes/" + name + ".json";
  auto b = std::make_unique<SceneBuilder>(w, path);
  try {
    b->BeginScene(w.assets().ReadJson(path));
  } catch (const std::exception& ex) {
    error = ex.what();
    return nullptr;
  }
  if (b->failed()) {
    error = b->error();
    return nullptr;
  }
  return b;
}

bool SceneManager::LoadNow(std::string_view nameIn) {
  std::string name(nameIn), error;
  auto b = BeginBuild(world_, name, error);
  if (b) b->Step(-1);
  if (!b || b->failed()) {
    lastError_ = "scene \"" + name + "\" was not loaded: " + (b ? b->error() : error);
    world_.log().Error(lastError_);
    return false;
  }
  return Replace(std::move(b), name);
}

// A plain load builds at once. A background load goes through three stages over the
// following frames: the worker reads and parses the files while frames go on; the
// entities are built a slice a frame (kEntitiesPerFrame, or what fits in kFrameBudgetMs
// in the windowed game); then the new scene replaces the old one.
void SceneManager::ProcessPending() {
  if (!pending_) return;
  Pending& p = *pending_;
  std::string error;
  if (!p.begun) {
    p.begun = true;
    if (p.async) {
      p.reader = std::make_unique<SceneFileReader>(world_.assets().root(), "scenes/" + p.name + ".json");
      return;  // the files are read while the next frame runs
    }
    p.builder = BeginBuild(world_, p.name, error);
  }
  if (p.reader) {
    if (!p.reader->done()) {
      if (!repeatableLoads_) {
        p.async->progress = std::max(p.async->progress, kReadShare * p.reader->progress());
        return;
      }
      p.reader->Wait();
    }
    SceneFileReader::Result files = p.reader->Take();
    p.reader.reset();
    if (files.scene) {
      for (auto& [path, doc] : files.prefabs) world_.assets().Preread(std::move(path), std::move(doc));
      p.builder = std::make_unique<SceneBuilder>(world_, "scenes/" + p.name + ".json");
      p.builder->BeginScene(std::move(*files.scene));
      if (p.builder->failed()) {
        error = p.builder->error();
        p.builder.reset();
      }
    } else {
      error = files.error;
    }
    p.async->progress = std::max(p.async->progress, kReadShare);
  }
  bool done = true;
  if (p.builder)
    done = p.async ? p.builder->Step(kEntitiesPerFrame, repeatableLoads_ ? 0 : kFrameBudgetMs) : p.builder->Step(-1);
  if (p.async && p.builder)
    p.async->progress = std::max(p.async->progress, kReadShare + kBuildShare * p.builder->progress());
  if (!done) return;
  std::unique_ptr<Pending> finished = std::move(pending_);
  world_.assets().DropPreread();
  if (!finished->builder || finished->builder->failed()) {
    lastError_ = "scene \"" + finished->name + "\" was not loaded: " +
                 (finished->builder ? finished->builder->error() : error);
    world_.log().Error(lastError_);
    if (finished->async) finished->async->isDone = finished->async->failed = true;
    return;
  }
  Replace(std::move(finished->builder), finished->name);
  if (finished->async) {
    finished->async->progress = 1;
    finished->async->isDone = true;
  }
}

// A scene object goes once no entity names it any more; one that a dormant tree still
// names (a build that has not been placed yet) waits for the next load.
void SceneManager::DropRetiredScenes() {
  if (retired_.empty()) return;
  std::vector<bool> named(retired_.size(), false);
  for (size_t i = 1; i < world_.slots_.size(); ++i)
    if (const Entity* e = world_.slots_[i].owned.get())
      for (size_t k = 0; k < retired_.size(); ++k)
        if (e->scene() == retired_[k].get()) named[k] = true;
  size_t k = 0;
  std::erase_if(retired_, [&](const std::unique_ptr<Scene>&) { return !named[k++]; });
}

bool SceneManager::Replace(std::unique_ptr<SceneBuilder> built, const std::string& name) {
  lastError_.clear();
  world_.ForEachSystem(&WorldSystem::OnSceneWillChange);
  // The old scene goes first, hooks and all; the persistent entities stay.
  if (active_) {
    Scene* old = active_.get();
    auto roots = world_.RootEntities();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if ((*it)->scene() == old && world_.Resolve((*it)->id()) == *it) world_.TearDown(*it, true);
    old->loaded_ = false;
    retired_.push_back(std::move(active_));
  }
  active_ = MakeScene(name);
  active_->loaded_ = true;
  built->AssignScene(active_.get());
  DropRetiredScenes();
  std::vector<Entity*> roots = built->TakeRoots();
  int count = 0;
  for (Entity* r : roots) r->ForEachInTree([&](Entity&) { ++count; });
  for (Entity* r : roots)
    if (world_.Resolve(r->id()) == r) world_.Awaken(r);
  world_.log().Info("scene \"" + name + "\" loaded (" + std::to_string(count) + " entities)");
  return true;
}

}  // namespace kc
