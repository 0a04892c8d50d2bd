// One running game: clock, objects, scenes, assets, random source, log, and the engine
// systems (physics, audio, input...) that modules attach lazily. No globals: several
// Worlds run side by side in one process (online tests run four peers at once).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace kc {

class SceneManager;
class RoutineScheduler;
class World;

// Where an engine system runs among the others, in every phase of the frame: lower
// first. Each system states its place, so "after physics, before animation" is written
// here rather than implied by which system was created first; no two systems of a World
// share a place. Places marked "coming" are kept for the systems that will need them.
enum class SystemPlace : int {
  Input = 100,            // samples the devices and the console's injected input first
  Network = 200,          // coming: the room client, peers' messages before the simulation
  Physics = 300,          // the physics world (its step runs in the fixed phase)
  VehicleSettings = 390,  // speed units, driving behaviour, touch controls
  Vehicles = 400,         // the player's car and its camera (late phase)
  Traffic = 450,          // coming: road traffic, after the player's car has moved
  Drone = 460,            // coming: the camera drone
  Animation = 500,        // animators, after the simulation moved things
  Environment = 550,      // coming: the day clock and the weather
  RenderRegistry = 590,   // what the renderer draws, kept by component
  SceneSettings = 600,    // scene-wide render settings (reset when a scene goes)
  GraphicsQuality = 650,  // the player's quality level on what the scene draws, before drawing
  Renderer = 700,         // the window: the 3D scene in the render phase, present at the end
  Audio = 800,            // sound, after the frame's sources were started
  Interface = 900,        // pointer hit tests after input; draws over the 3D scene
  Workshop = 980,         // the garage workshop's car handed over between its screens: no frame work
  SaveFiles = 990,        // the player's own files (custom liveries), read when asked: no frame work
  SaveData = 1000,        // writes what every other system stored this frame
};

// An engine system attached to a World (physics, audio, input, renderer...). Created on
// first use by World::System<T>() with a T(World&) constructor; the phase hooks run at
// their places in the frame (see World::Frame), ordered by place().
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput() {}                 // step 1
  virtual void OnBeforeFixedStep() {}       // step 3, before FixedUpdate
  virtual void OnPhysicsStep(float dt) { (void)dt; }  // step 3, after FixedUpdate
  virtual void OnAnimate() {}               // step 4, after delayed calls
  virtual void OnLateSimulate() {}          // step 5, after LateUpdate
  virtual void OnRender() {}                // step 6
  virtual void OnEndFrame() {}              // after deferred destruction
  virtual void OnSceneWillChange() {}       // before a scene is replaced
  virtual void OnQuit() {}                  // the game is stopping (flush saves...)
  virtual SystemPlace place() const = 0;
};

// Names of the 32 layers and the list of tags, from assets/settings/project.json.
struct ProjectSettings {
  std::array<std::string, 32> layers{};
  std::vector<std::string> tags;
  int LayerFromName(std::string_view name) const;  // -1 when unknown
  bool HasTag(std::string_view tag) const;
};

// The drawable surface, as the window reports it (tests and --headless keep the default
// size and no graphics).
struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96;
  bool graphics = false;  // an OpenGL context is current on the main thread
};

class World {
 public:
  struct Options {
    std::string assetRoot;  // the assets/ folder; empty: the source tree's
    std::string dataDir;    // save data; empty: no persistent store unless a module sets one
    uint64_t seed = 0;      // 0: seeded from the clock
    bool headless = true;
    bool echoLog = false;   // also write log lines to standard error
    std::string logFile;
  };

  World();
  explicit World(Options options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const Options& options() const { return options_; }
  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  AssetCache& assets() { return *assets_; }
  SceneManager& scenes() { return *scenes_; }
  ProjectSettings& settings() { return settings_; }
  Screen& screen() { return screen_; }

  // ---- the frame ----
  // Runs one frame of `realDelta` real seconds (a manual clock passes fixed lengths).
  void Frame(float realDelta);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Tells every system the game stops (flush saves); called once by the app.
  void Shutdown();

  // ---- systems ----
  template <class S>
  S& System() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto sys = std::make_unique<S>(*this);
    S& ref = *sys;
    AddSystem(typeid(S), std::move(sys));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // ---- objects ----
  // A new active entity at the root of the current scene (or under parent).
  Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  // Destroys at the end of the frame (after rendering); references read as gone then.
  void Destroy(Entity* e);
  void Destroy(Component* c);
  void Destroy(Entity* e, float delaySeconds);
  // Tears down at once, hooks included. For scene unloading and tests.
  void DestroyImmediate(Entity* e);
  // A copy of the entity's tree (name + " (Clone)"... the root keeps the original's name
  // plus "(Clone)"), placed at position/rotation in world space, under parent if given.
  Entity* Instantiate(Entity& original, Entity* parent = nullptr);
  Entity* Instantiate(Entity& original, const Vec3& position, const Quat& rotation,
                      Entity* parent = nullptr);
  Entity* Instantiate(const Prefab& prefab, Entity* parent = nullptr);
  Entity* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                      Entity* parent = nullptr);
  // Loads the prefab by asset path; null (and a log line) when it cannot.
  Entity* Instantiate(std::string_view prefabPath, const Vec3& position, const Quat& rotation,
                      Entity* parent = nullptr);
  // Keeps a root entity (and its tree) alive across scene changes.
  void DontDestroyOnLoad(Entity* e);

  Object* Resolve(ObjectId id) const;

  // ---- finding ----
  // Root entities of every loaded scene and the persistent ones, in a stable order.
  std::vector<Entity*> RootEntities() const;
  // The first active entity with that name (depth first over the roots); a path "A/B"
  // looks from a root.
  Entity* Find(std::string_view nameOrPath) const;
  Entity* FindIncludingInactive(std::string_view name) const;
  Entity* FindWithTag(std::string_view tag) const;
  // Every active entity with the tag, in hierarchy order.
  std::vector<Entity*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Entity* r : RootEntities())
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Entity* r : RootEntities()) {
      auto v = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }
  std::vector<Component*> FindComponentsOfType(const TypeInfo& type, bool includeInactive = false) const;
  // The entity at a console path: "/A/B", "/A/B[2]" for the third sibling named B.
  Entity* FindByPath(std::string_view path) const;

  // ---- routines and delayed calls (used through Component) ----
  RoutineScheduler& routines() { return *routines_; }

  // Runs a named operation of a component with at most one argument, as buttons,
  // animation events and delayed calls do. Logs and returns false when it cannot.
  bool CallOperation(Component& c, std::string_view op, const Value& arg = {});

 private:
  friend class Entity;
  friend class Component;
  friend class Transform;
  friend class SceneManager;
  friend class SceneBuilder;

  struct Slot {
    Object* object = nullptr;
    std::unique_ptr<Entity> owned;  // entities are owned here; components by their entity
    uint32_t generation = 1;
  };
  struct DelayedDestroy {
    EntityRef target;
    double at;
  };

  void AddSystem(std::type_index t, std::unique_ptr<WorldSystem> s);
  void ReparentEntity(Entity* e, Entity* newParent);  // roots bookkeeping, before the move
  void HierarchyChanged(Entity* e);                   // activation and scene, after it
  int RootIndexOf(const Entity* e) const;
  void Register(Object* o);
  void Unregister(Object* o);
  Entity* NewEntity(std::string name);  // dormant, unparented, not in a scene
  void AddRoot(Entity* e);
  void RemoveRoot(Entity* e);
  // Wakes a finished tree built dormant: marks it awake and activates it where the
  // hierarchy is active.
  void Awaken(Entity* root);
  void Activate(Entity* e);
  void Deactivate(Entity* e);
  void ComponentBecameLive(Component* c);
  void ComponentStopsLive(Component* c);
  void CreateHooks(Component* c);
  void RegisterLists(Component* c);
  void UnregisterLists(Component* c);
  void TearDown(Entity* e, bool runHooks);
  void TearDown(Component* c, bool runHooks);
  void RunStarts();
  void RunList(int list);
  void CompactLists();
  void ProcessDestroys();
  void Hook(Component* c, const char* name, void (Component::*fn)());
  void ForEachSystem(void (WorldSystem::*fn)());
  Entity* CloneTree(Entity& original, std::unordered_map<const Object*, Object*>& map);
  Entity* CloneWithReferences(Entity& original);  // inner references point at the copies
  Entity* FinishInstance(Entity* root, Entity* parent, const Vec3* position, const Quat* rotation);

  Options options_;
  Log log_;
  Time time_;
  Random random_;
  ProjectSettings settings_;
  Screen screen_;
  std::unique_ptr<AssetCache> assets_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Entity*> roots_;  // every root, in order of creation
  // Update, FixedUpdate and LateUpdate lists; destroyed or disabled entries become null
  // and are compacted at the end of the frame, keeping order.
  std::vector<Component*> lists_[3];
  int tombstones_[3] = {0, 0, 0};
  std::vector<ObjectId> pendingStarts_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace kc
