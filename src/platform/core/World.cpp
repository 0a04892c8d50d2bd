/*
 * Owns the entities and runs the game loop over them. Objects live in a table of slots addressed
 * by index and generation, so an id kept after its object died resolves to null. New trees are
 * built dormant, then Awaken puts them in the root list and activation runs OnCreate and OnEnable;
 * Start follows in a later RunStarts pass, which also enters the component in the update lists.
 * Destroy only marks and queues, and ProcessDestroys does the teardown at fixed points of Frame.
 * Exceptions derived from std::exception that leave hooks or system phases are logged, so the
 * frame goes on.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/core/JsonCodec.h"
#include "platform/core/Assert.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneManager.h"

namespace kc {

namespace {
std::string DefaultAssetRoot() {
  // A set but empty variable counts as unset.
  if (const char* env = std::getenv("KC_ASSETS"); env && *env) return env;
  return std::string(KC_SOURCE_DIR) + "/assets";
}

enum ListKind { kListUpdate = 0, kListFixed = 1, kListLate = 2 };
// Indexed by ListKind, in the same order as kFns and kNames in RunList.
constexpr uint32_t kListBits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
}  // namespace

// ---- project settings ----------------------------------------------------------------

int ProjectSettings::LayerFromName(std::string_view name) const {
  // Unnamed layers are skipped, so an empty name yields -1 instead of the first free layer.
  for (size_t i = 0; i < layers.size(); ++i)
    if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
  return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  // "Untagged" is valid although it is not in the list.
  return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The built-in names go in first, so a project without the file still has them. The file can
// rename a layer by its number, given as a text key such as "8", but only adds tags.
static void LoadProjectSettings(World& w, ProjectSettings& s) {
  s.layers[0] = "Default";
  s.layers[1] = "TransparentFX";
  s.layers[2] = "Ignore Raycast";
  s.layers[4] = "Water";
  s.layers[5] = "UI";
  s.tags = {"Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
  if (!w.assets().Exists("settings/project.json")) return;
  try {
    Json j = w.assets().ReadJson("settings/project.json");
    if (j.contains("layers"))
      for (auto& [k, v] : j["layers"].items()) {
        // Numbers outside 0..31 are ignored.
        int i = std::stoi(k);
        if (i >= 0 && i < 32 && v.is_string()) s.layers[static_cast<size_t>(i)] = v.get<std::string>();
      }
    if (j.contains("tags"))
      for (auto& t : j["tags"])
        if (t.is_string() && !s.HasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
  } catch (const std::exception& ex) {
    w.log().Error(std::string("settings/project.json: ") + ex.what() + " (using the default layers and tags)");
  }
}

// ---- life ------------------------------------------------------------------------------

World::World() : World(Options{}) {}

World::World(Options options) : options_(std::move(options)) {
  if (options_.assetRoot.empty()) options_.assetRoot = DefaultAssetRoot();
  log_.SetEchoToStderr(options_.echoLog);
  if (!options_.logFile.empty()) log_.OpenFile(options_.logFile);
  uint64_t seed = options_.seed;
  // Seed 0 asks for a different sequence each run, so it is taken from the clock.
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  random_.Seed(seed);
  slots_.reserve(1024);
  slots_.emplace_back();  // index 0 is never used, so a zero id is always null
  assets_ = std::make_unique<AssetCache>(*this, options_.assetRoot);
  routines_ = std::make_unique<RoutineScheduler>(*this);
  // Reads through assets_ and reports to log_, so both must be ready by now.
  LoadProjectSettings(*this, settings_);
  scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
  Shutdown();
  // Objects go first (their OnDisable/OnDestroy may still talk to systems), then the
  // systems in the reverse order of their creation.
  auto roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Resolve((*it)->id())) TearDown(*it, true);
  // Dormant trees never reached the roots list (a scene still building).
  scenes_.reset();
  // Walks the slots by index and runs no hooks, since these trees were never awake.
  for (size_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].owned) TearDown(slots_[i].owned.get(), false);
  // Only after the teardowns, which still stop routines and cancel delayed calls through it.
  routines_.reset();
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [k, v] : systems_)
      if (v.get() == *it) {
        v.reset();
        break;
      }
  }
  systems_.clear();
}

void World::Shutdown() {
  if (shutDown_) return;
  // Set before the systems are told, so an OnQuit that calls Shutdown again returns at once and
  // the destructor does not repeat it.
  shutDown_ = true;
  ForEachSystem(&WorldSystem::OnQuit);
}

void World::AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s) {
  WorldSystem* p = s.get();
  systems_[t] = std::move(s);
  for ([[maybe_unused]] WorldSystem* other : systemOrder_)
    KC_ASSERT_MSG(other->place() != p->place(), "two engine systems claim one place in the frame");
  // Sorted by place, so the calling order within a phase does not depend on which system was
  // created first. With places 10 and 30 present, 20 goes between them.
  auto pos = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), p,
                              [](WorldSystem* a, WorldSystem* b) { return a->place() < b->place(); });
  systemOrder_.insert(pos, p);
}

// Each system has its own try block, so one that fails does not keep the rest from their phase. A
// system created during a phase is first called in the next one.
void World::ForEachSystem(void (WorldSystem::*fn)()) {
  auto order = systemOrder_;  // a phase may create systems
  for (WorldSystem* s : order) {
    try {
      (s->*fn)();
    } catch (const std::exception& ex) {
      log_.Error(std::string("engine system failed: ") + ex.what());
    }
  }
}

// ---- the frame -------------------------------------------------------------------------

// One frame, always in this order:
//   1. input is sampled (systems' OnInput);
//   2. Start for components that became live since the last step 2;
//   3. the fixed steps that are due, each of fixedDeltaTime game seconds (at most
//      maxFixedStepsPerFrame; a longer backlog is dropped): FixedUpdate on all, the
//      physics step (systems' OnPhysicsStep, which steps and then dispatches the trigger,
//      collision and joint-break callbacks), routines waiting for a fixed step;
//   4. Update; routines waiting for the next frame, game seconds, real seconds or a
//      condition; delayed calls by name; delayed destroys that are due; animators
//      (systems' OnAnimate);
//   5. LateUpdate; systems' OnLateSimulate (chase cameras, audio listener);
//   6. render (systems' OnRender: cameras, image effects, interface); routines waiting for
//      the end of the frame; deferred destruction; systems' OnEndFrame (present); the
//      pending scene load replaces the current scene.
// Game time advances by the real delta, capped at maximumDeltaTime, times timeScale.
void World::Frame(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = realDelta;
  time_.realTime += realDelta;
  // A real delta of 0.5 s with the default cap of 1/3 s and time scale 0.5 advances the game by
  // about 0.167 s, while realTime still gains the full 0.5.
  const float dt = std::min(realDelta, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
  time_.deltaTime = dt;
  time_.time += dt;

  ForEachSystem(&WorldSystem::OnInput);  // 1
  RunStarts();                           // 2

  fixedAccumulator_ += dt;  // 3
  int steps = 0;
  const double fixed = time_.fixedDeltaTime;
  // With 0.05 s accumulated and steps of 0.02, two steps run and 0.01 stays for the next frame.
  // The 1e-9 stops rounding from delaying a step that is due, and a step length of 0 or less runs
  // none.
  while (fixed > 0 && fixedAccumulator_ + 1e-9 >= fixed && steps < time_.maxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    // Gameplay code reads deltaTime in FixedUpdate too, so it holds the step length here and gets
    // the frame's value back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += fixed;
    ForEachSystem(&WorldSystem::OnBeforeFixedStep);
    RunList(kListFixed);
    // A loop of its own because OnPhysicsStep takes an argument, which ForEachSystem cannot pass.
    // It also works on a copy of the order.
    for (WorldSystem* s : std::vector<WorldSystem*>(systemOrder_)) {
      try {
        s->OnPhysicsStep(time_.fixedDeltaTime);
      } catch (const std::exception& ex) {
        log_.Error(std::string("physics step failed: ") + ex.what());
      }
    }
    routines_->ResumeFixed();
    fixedAccumulator_ -= fixed;
    ++steps;
  }
  // After 0.3 s at 0.02 per step, eight steps use 0.16 and the other 0.14 is discarded, so a slow
  // frame cannot cause ever more steps in the next. A remainder shorter than one step is kept.
  if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ >= fixed) fixedAccumulator_ = 0;  // drop the backlog
  time_.inFixedStep = false;
  time_.deltaTime = dt;

  RunList(kListUpdate);  // 4
  routines_->ResumeFrame();
  routines_->RunDelayedCalls();
  if (!delayedDestroys_.empty()) {
    // Entries not yet due move to the front in their old order; the due ones gather at the tail
    // and are cut off into their own vector.
    auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                     [&](const DelayedDestroy& d) { return d.at > time_.time + 1e-9; });
    std::vector<DelayedDestroy> now(due, delayedDestroys_.end());
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : now)
      if (Entity* e = d.target.get()) Destroy(e);
  }
  ForEachSystem(&WorldSystem::OnAnimate);

  RunList(kListLate);  // 5
  ForEachSystem(&WorldSystem::OnLateSimulate);

  ForEachSystem(&WorldSystem::OnRender);  // 6
  routines_->ResumeEndOfFrame();
  ProcessDestroys();
  // No list pass is running at this point, so entries may change position.
  CompactLists();
  ForEachSystem(&WorldSystem::OnEndFrame);
  scenes_->ProcessPending();
  // A second pass, so that objects queued for destruction during the scene change are gone before
  // the next frame.
  ProcessDestroys();
}

void World::Hook(Component* c, const char* name, void (Component::*fn)()) {
  try {
    (c->*fn)();
  } catch (const std::exception& ex) {
    log_.Error(c->typeName() + " on " + EntityPathOf(&c->entity()) + ": " + name + " failed: " + ex.what());
  }
}

// Takes the queue by swap, so components that go live during a Start wait for the next frame. Ids
// are kept instead of pointers because a component may be destroyed before its turn.
void World::RunStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<ObjectId> batch;
  batch.swap(pendingStarts_);
  for (ObjectId id : batch) {
    Object* o = Resolve(id);
    if (!o) continue;
    auto* c = static_cast<Component*>(o);
    // Cleared even when the component is no longer live, so enabling it again can queue it again.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    // Set before the call, so Start runs at most once even if it throws or toggles the component.
    c->started_ = true;
    Hook(c, "Start", &Component::Start);
    // Joining the lists only now guarantees that Start comes before the first update call. If
    // Start disabled and re-enabled the component, it is already listed and this does nothing.
    if (c->live_) RegisterLists(c);
  }
}

void World::RunList(int k) {
  static constexpr void (Component::*kFns[3])() = {&Component::Update, &Component::FixedUpdate,
                                                   &Component::LateUpdate};
  static constexpr const char* kNames[3] = {"Update", "FixedUpdate", "LateUpdate"};
  auto& list = lists_[k];
  const size_t n = list.size();  // components registered during the pass wait a frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // A component that stopped being live leaves a null here until CompactLists.
    if (!c) continue;
    try {
      (c->*kFns[k])();
    } catch (const std::exception& ex) {
      log_.Error(c->typeName() + " on " + EntityPathOf(&c->entity()) + ": " + kNames[k] + " failed: " + ex.what());
    }
  }
}

// Only hooks named in the type's bits get an entry, which spares empty virtual calls; a component
// without type info gets all three. A listIndex_ of -1 means not listed, so calling this twice
// adds nothing.
void World::RegisterLists(Component* c) {
  const uint32_t hooks = c->type_ ? c->type_->hooks : (kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
  for (int k = 0; k < 3; ++k) {
    if (!(hooks & kListBits[k]) || c->listIndex_[k] >= 0) continue;
    c->listIndex_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back(c);
  }
}

void World::UnregisterLists(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->listIndex_[k] < 0) continue;
    KC_ASSERT_MSG(lists_[k][static_cast<size_t>(c->listIndex_[k])] == c, "a component's update-list slot holds another");
    // Nulled, not erased: erasing would shift the entries behind it, making a running RunList skip
    // one and leaving other components' stored indices wrong.
    lists_[k][static_cast<size_t>(c->listIndex_[k])] = nullptr;
    c->listIndex_[k] = -1;
    ++tombstones_[k];
  }
}

// Closes the holes while keeping the order. [A, null, B] becomes [A, B], and B's stored index goes
// from 2 to 1.
void World::CompactLists() {
  for (int k = 0; k < 3; ++k) {
    if (tombstones_[k] == 0) continue;
    auto& list = lists_[k];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->listIndex_[k] = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
    tombstones_[k] = 0;
  }
}

// ---- object table ----------------------------------------------------------------------

void World::Register(Object* o) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.object = o;
  o->world_ = this;
  o->id_ = ObjectId{index, s.generation};
}

void World::Unregister(Object* o) {
  const uint32_t index = o->id_.index;
  // Checks that the slot still holds this object, so a second call changes nothing.
  if (index == 0 || index >= slots_.size() || slots_[index].object != o) return;
  Slot& s = slots_[index];
  s.object = nullptr;
  // Makes older ids stale: after {5, 1} is freed, slot 5 hands out {5, 2}, and resolving {5, 1}
  // gives null. On wrap-around 0 is skipped, because generation 0 marks a null id.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(index);
}

Object* World::Resolve(ObjectId id) const {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

Entity* World::NewEntity(std::string name) {
  auto owned = std::make_unique<Entity>(std::move(name));
  Entity* e = owned.get();
  Register(e);
  // The slot owns the entity, while components are owned by their entity. The entity is not a root
  // until Awaken.
  slots_[e->id_.index].owned = std::move(owned);
  return e;
}

void World::AddRoot(Entity* e) {
  if (std::find(roots_.begin(), roots_.end(), e) == roots_.end()) roots_.push_back(e);
}

void World::RemoveRoot(Entity* e) {
  auto it = std::find(roots_.begin(), roots_.end(), e);
  if (it != roots_.end()) roots_.erase(it);
}

int World::RootIndexOf(const Entity* e) const {
  auto it = std::find(roots_.begin(), roots_.end(), e);
  return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// SetParent calls this while the old parent is still linked. Dormant trees are left alone because
// they are not in the root list; Awaken adds them.
void World::ReparentEntity(Entity* e, Entity* newParent) {
  if (e->dormant_) return;
  if (!e->transform_.parent_ && newParent) RemoveRoot(e);
  if (e->transform_.parent_ && !newParent) AddRoot(e);
}

// A moved tree takes over its new parent's scene, even while dormant; one moved to the root keeps
// the scene it had. Then its active state is brought in line with its own flag and its parent's.
void World::HierarchyChanged(Entity* e) {
  if (Entity* p = e->parent()) {
    if (p->scene_ != e->scene_) e->ForEachInTree([&](Entity& x) { x.scene_ = p->scene_; });
  }
  if (e->dormant_) return;
  Entity* p = e->parent();
  const bool should = e->activeSelf_ && (!p || p->activeInHierarchy_);
  if (should && !e->activeInHierarchy_) Activate(e);
  else if (!should && e->activeInHierarchy_) Deactivate(e);
}

// ---- activation ------------------------------------------------------------------------

void World::Awaken(Entity* root) {
  // The whole tree is woken before any hook runs, because Activate passes over children that are
  // still dormant. Under an inactive parent no hooks run until that parent is activated.
  root->ForEachInTree([](Entity& x) { x.dormant_ = false; });
  if (!root->parent()) AddRoot(root);
  HierarchyChanged(root);
}

void World::CreateHooks(Component* c) {
  if (c->created_) return;
  // Set before the hook, so OnCreate runs once even if it throws or causes another activation.
  c->created_ = true;
  Hook(c, "OnCreate", &Component::OnCreate);
}

// OnCreate and OnEnable run per component in order, then the children, parent first.
void World::Activate(Entity* e) {
  e->activeInHierarchy_ = true;
  e->created_ = true;
  // Goes by index and reads the size each time, because a hook may add components; those are
  // visited too, and ones already live are not enabled twice.
  for (size_t i = 0; i < e->components_.size(); ++i) {
    Component* c = e->components_[i].get();
    if (c->destroyQueued_) continue;
    CreateHooks(c);
    if (!e->activeInHierarchy_) return;  // a hook deactivated the entity
    if (c->enabled_ && !c->live_) ComponentBecameLive(c);
    if (!e->activeInHierarchy_) return;
  }
  auto kids = e->transform_.children_;
  for (Transform* t : kids) {
    Entity* k = &t->entity_;
    // Checked again for each child, since earlier hooks may have activated, disabled or moved it
    // after the list was copied.
    if (k->activeSelf_ && !k->activeInHierarchy_ && !k->dormant_ && k->parent() == e) Activate(k);
    if (!e->activeInHierarchy_) return;
  }
}

void World::Deactivate(Entity* e) {
  // Cleared first, so OnDisable already sees the entity as inactive. Routines are stopped for
  // components that were not live as well, whereas CancelInvoke is left to TearDown.
  e->activeInHierarchy_ = false;
  for (size_t i = 0; i < e->components_.size(); ++i) {
    Component* c = e->components_[i].get();
    if (c->live_) ComponentStopsLive(c);
    routines_->StopAll(*c);
  }
  auto kids = e->transform_.children_;
  for (Transform* t : kids)
    if (t->entity_.activeInHierarchy_) Deactivate(&t->entity_);
}

void World::ComponentBecameLive(Component* c) {
  c->live_ = true;
  Hook(c, "OnEnable", &Component::OnEnable);
  // OnEnable may have disabled the component again, in which case it must not be queued or listed.
  if (!c->live_) return;
  if (!c->started_) {
    // The flag keeps a component toggled several times before its Start from being queued twice.
    if (!c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c->id());
    }
  } else {
    RegisterLists(c);
  }
}

void World::ComponentStopsLive(Component* c) {
  c->live_ = false;
  // Off the lists before OnDisable, so even a failing hook leaves it without further updates.
  UnregisterLists(c);
  Hook(c, "OnDisable", &Component::OnDisable);
}

// ---- creating and destroying -----------------------------------------------------------

Entity* World::CreateEntity(std::string name, Entity* parent) {
  Entity* e = NewEntity(std::move(name));
  e->scene_ = parent ? parent->scene_ : &scenes_->SceneForNewEntities();
  // The local pose is kept, so the new entity starts at its parent's origin.
  if (parent) e->transform_.SetParent(&parent->transform_, false);
  Awaken(e);
  return e;
}

void World::Destroy(Entity* e) {
  if (!e || e->destroyQueued_) return;
  // Marks the whole tree so that path lookups and cloning pass over it at once. One id is enough
  // for the queue, because TearDown goes through the children itself.
  e->ForEachInTree([](Entity& x) { x.destroyQueued_ = true; });
  destroyQueue_.push_back(e->id());
}

void World::Destroy(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  destroyQueue_.push_back(c->id());
}

void World::Destroy(Entity* e, float delaySeconds) {
  if (!e) return;
  if (delaySeconds <= 0) return Destroy(e);
  // Measured in game time, so a time scale of 0 holds the countdown.
  delayedDestroys_.push_back({EntityRef(e), time_.time + delaySeconds});
}

void World::DestroyImmediate(Entity* e) {
  if (e && Resolve(e->id()) == e) TearDown(e, true);
}

void World::ProcessDestroys() {
  // Repeats because OnDisable and OnDestroy may queue more. An id whose object already went down
  // with its parent resolves to null and is skipped.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(destroyQueue_);
    for (ObjectId id : batch) {
      Object* o = Resolve(id);
      if (!o) continue;
      if (auto* e = dynamic_cast<Entity*>(o)) TearDown(e, true);
      else TearDown(static_cast<Component*>(o), true);
    }
  }
}

// Order matters: OnDisable if live, routines and delayed calls stopped, OnDestroy, then the id is
// released, so hooks still run on a resolvable object.
void World::TearDown(Component* c, bool runHooks) {
  Entity* e = c->entity_;
  c->destroyQueued_ = true;
  if (c->live_) {
    if (runHooks) ComponentStopsLive(c);
    else {
      c->live_ = false;
      UnregisterLists(c);
    }
  }
  UnregisterLists(c);
  if (routines_) {
    routines_->StopAll(*c);
    routines_->CancelInvoke(*c);
  }
  // Only components whose OnCreate ran get OnDestroy; one that was never activated gets neither.
  if (runHooks && c->created_) Hook(c, "OnDestroy", &Component::OnDestroy);
  Unregister(c);
  auto& list = e->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      // Moved out and erased first, so the component's destructor runs when the entity no longer
      // lists it.
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      break;
    }
}

void World::TearDown(Entity* e, bool runHooks) {
  e->destroyQueued_ = true;
  // Disables the whole tree up front, so the OnDisable calls for live components come before the
  // first OnDestroy.
  if (e->activeInHierarchy_ && runHooks) Deactivate(e);
  auto kids = e->transform_.children_;
  // Children go before the entity's own components, both last to first. A copy is walked because
  // each child removes itself from the list.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) TearDown(&(*it)->entity_, runHooks);
  while (!e->components_.empty()) TearDown(e->components_.back().get(), runHooks);
  if (Transform* p = e->transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &e->transform_), sib.end());
    e->transform_.parent_ = nullptr;
  } else {
    RemoveRoot(e);
  }
  const uint32_t index = e->id_.index;
  Unregister(e);
  if (index < slots_.size()) {
    std::unique_ptr<Entity> doomed = std::move(slots_[index].owned);
  }
}

void World::DontDestroyOnLoad(Entity* e) {
  if (!e) return;
  Entity& root = e->Root();
  if (&root != e) log_.Warning("DontDestroyOnLoad: \"" + e->name() + "\" is not a root; keeping its root");
  Scene* keep = scenes_->persistentScene();
  // The whole tree moves together, since children share their root's scene.
  root.ForEachInTree([&](Entity& x) { x.scene_ = keep; });
}

// ---- instantiate -----------------------------------------------------------------------

Entity* World::CloneTree(Entity& original, std::unordered_map<const Object*, Object*>& map) {
  Entity* e = NewEntity(original.name_);
  e->tag_ = original.tag_;
  e->layer_ = original.layer_;
  e->activeSelf_ = original.activeSelf_;
  e->transform_.localPosition_ = original.transform_.localPosition_;
  e->transform_.localRotation_ = original.transform_.localRotation_;
  e->transform_.localScale_ = original.transform_.localScale_;
  map[&original] = e;
  for (auto& oc : original.components_) {
    if (oc->destroyQueued_) continue;
    const TypeInfo* type = oc->type_;
    if (!type || !type->create) {
      log_.Warning("Instantiate: " + oc->typeName() + " on " + EntityPathOf(&original) +
                   " is not a registered type and is not copied");
      continue;
    }
    std::unique_ptr<Component> copy = type->create();
    for (const FieldInfo& f : type->fields) f.Copy(type->fromComponent(oc.get()), type->fromComponent(copy.get()));
    copy->enabled_ = oc->enabled_;
    Component* c = e->Attach(std::move(copy), type);
    map[oc.get()] = c;
  }
  for (Transform* t : original.transform_.children_) {
    if (t->entity_.destroyQueued_) continue;
    Entity* k = CloneTree(t->entity_, map);
    // Linked directly instead of through SetParent: local poses are already copied, and a dormant
    // tree needs no root list or activation changes.
    k->transform_.parent_ = &e->transform_;
    e->transform_.children_.push_back(&k->transform_);
  }
  return e;
}

// A finished copy (cloned or built from a prefab, still dormant) becomes a live instance:
// named "(Clone)", in its parent's scene or the current one, placed, then woken.
Entity* World::FinishInstance(Entity* root, Entity* parent, const Vec3* position, const Quat* rotation) {
  root->name_ += "(Clone)";
  Scene* scene = parent ? parent->scene_ : &scenes_->SceneForNewEntities();
  root->ForEachInTree([&](Entity& x) { x.scene_ = scene; });
  // Keeps the copied local pose relative to the new parent. A given position or rotation is
  // applied afterwards, so it counts in world space.
  if (parent) root->transform_.SetParent(&parent->transform_, false);
  if (position) root->transform_.SetPosition(*position);
  if (rotation) root->transform_.SetRotation(*rotation);
  // Last, so OnCreate and OnEnable see the final name, scene, parent and pose.
  Awaken(root);
  return root;
}

Entity* World::CloneWithReferences(Entity& original) {
  std::unordered_map<const Object*, Object*> map;
  Entity* root = CloneTree(original, map);
  RemapContext remap{{map.begin(), map.end()}};
  // A separate pass, because a component may refer to an object that is copied after it, such as
  // one on a later child.
  for (auto& [orig, copy] : map) {
    auto* c = dynamic_cast<Component*>(copy);
    if (!c || !c->type_) continue;
    for (const FieldInfo& f : c->type_->fields) f.Remap(c->type_->fromComponent(c), remap);
  }
  return root;
}

static Entity* BuildPrefabTree(World& w, const Prefab& prefab) {
  SceneBuilder b(w, prefab.path().empty() ? std::string("prefab") : prefab.path());
  Entity* root = b.BuildPrefab(prefab.root());
  if (!root) {
    w.log().Error(b.error());
    return nullptr;
  }
  b.TakeRoots();
  return root;
}

Entity* World::Instantiate(Entity& original, Entity* parent) {
  return FinishInstance(CloneWithReferences(original), parent, nullptr, nullptr);
}

Entity* World::Instantiate(Entity& original, const Vec3& position, const Quat& rotation, Entity* parent) {
  return FinishInstance(CloneWithReferences(original), parent, &position, &rotation);
}

Entity* World::Instantiate(const Prefab& prefab, Entity* parent) {
  Entity* root = BuildPrefabTree(*this, prefab);
  return root ? FinishInstance(root, parent, nullptr, nullptr) : nullptr;
}

Entity* World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Entity* parent) {
  Entity* root = BuildPrefabTree(*this, prefab);
  return root ? FinishInstance(root, parent, &position, &rotation) : nullptr;
}

Entity* World::Instantiate(std::string_view prefabPath, const Vec3& position, const Quat& rotation, Entity* parent) {
  auto prefab = assets_->Load<Prefab>(prefabPath);
  if (!prefab || prefab->isPlaceholder()) {
    log_.Error("Instantiate: no prefab at \"" + std::string(prefabPath) + "\"");
    return nullptr;
  }
  return Instantiate(*prefab, position, rotation, parent);
}

// ---- finding ---------------------------------------------------------------------------

std::vector<Entity*> World::RootEntities() const { return roots_; }

static Entity* FindFirst(Entity& e, std::string_view name, bool includeInactive) {
  // An inactive entity hides its whole subtree from the search, which goes depth first, parent
  // before children.
  if (!includeInactive && !e.ActiveInHierarchy()) return nullptr;
  if (e.name() == name) return &e;
  for (Transform* t : e.transform().children())
    if (Entity* f = FindFirst(t->entity(), name, includeInactive)) return f;
  return nullptr;
}

// A plain name matches at any depth, also when written "/Car", as the leading slash is dropped.
// With a further slash, as in "Car/Body", the first part must name an active root, and further
// roots of that name are tried if the path fails.
Entity* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (Entity* r : roots_) {
      if (r->name() != first || !r->ActiveInHierarchy()) continue;
      if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1)))
        if (t->entity().ActiveInHierarchy()) return &t->entity();
    }
    return nullptr;
  }
  for (Entity* r : roots_)
    if (Entity* f = FindFirst(*r, nameOrPath, false)) return f;
  return nullptr;
}

Entity* World::FindIncludingInactive(std::string_view name) const {
  for (Entity* r : roots_)
    if (Entity* f = FindFirst(*r, name, true)) return f;
  return nullptr;
}

static Entity* FirstTagged(Entity& e, std::string_view tag) {
  if (!e.ActiveInHierarchy()) return nullptr;
  if (e.tag() == tag) return &e;
  for (Transform* t : e.transform().children())
    if (Entity* f = FirstTagged(t->entity(), tag)) return f;
  return nullptr;
}

Entity* World::FindWithTag(std::string_view tag) const {
  for (Entity* r : roots_)
    if (Entity* f = FirstTagged(*r, tag)) return f;
  return nullptr;
}

std::vector<Entity*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Entity*> out;
  for (Entity* r : roots_)
    r->VisitTree([&](const Entity& e) {
      if (e.tag() == tag) out.push_back(const_cast<Entity*>(&e));
    }, false);
  return out;
}

std::vector<Component*> World::FindComponentsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (Entity* r : roots_)
    r->VisitTree([&](const Entity& e) {
      for (auto& c : e.components())
        if (!c->destroyQueued_ && type.isInstance && type.isInstance(c.get())) out.push_back(c.get());
    }, includeInactive);
  return out;
}

// An exact path from the roots, inactive entities included. "/Car/Wheel[2]" is the third child
// named Wheel, counting from 0; without brackets the first is taken. A path without the leading
// slash, or one with no names in it, gives null.
Entity* World::FindByPath(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const std::vector<Transform*>* level = nullptr;
  std::vector<Transform*> rootLevel;
  for (Entity* r : roots_) rootLevel.push_back(&r->transform());
  level = &rootLevel;
  Entity* cur = nullptr;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    int k = 0;
    if (part.back() == ']') {
      size_t open = part.rfind('[');
      if (open == std::string_view::npos) return nullptr;
      // For "Wheel[2]" the size is 8 and the bracket is at 5, so 8 - 5 - 2 = 1 character is taken.
      std::string num(part.substr(open + 1, part.size() - open - 2));
      if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      k = std::stoi(num);
      part = part.substr(0, open);
    }
    Entity* next = nullptr;
    for (Transform* t : *level) {
      if (t->entity().name() != part) continue;
      // Counts down over namesakes: with k = 1 the first match fails the test and lowers k to 0,
      // and the second is taken.
      if (k-- == 0) {
        next = &t->entity();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    level = &cur->transform().children();
  }
  return cur;
}

// ---- operations by name ----------------------------------------------------------------

bool World::CallOperation(Component& c, std::string_view opName, const Value& arg) {
  const TypeInfo* type = c.type_;
  const OpInfo* op = type ? type->FindOp(opName) : nullptr;
  if (!op) {
    log_.Error(c.typeName() + " on " + EntityPathOf(&c.entity()) + " has no operation \"" + std::string(opName) + "\"");
    return false;
  }
  std::vector<Value> args;
  if (op->params.size() == 1) {
    Value v;
    if (!ConvertValue(arg, op->params[0], v)) {
      log_.Error(c.typeName() + "." + op->name + " takes " + ArgKindName(op->params[0]) + ", not " + ValueToText(arg));
      return false;
    }
    args.push_back(std::move(v));
  } else if (op->params.size() > 1) {
    log_.Error(c.typeName() + "." + op->name + " takes a list of arguments and cannot be called with one");
    return false;
  }
  try {
    op->Call(type->fromComponent(&c), args);
  } catch (const std::exception& ex) {
    log_.Error(c.typeName() + " on " + EntityPathOf(&c.entity()) + ": " + op->name + " failed: " + ex.what());
    return false;
  }
  return true;
}

}  // namespace kc
