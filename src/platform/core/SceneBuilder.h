// Builds entity trees from scene and prefab JSON. Everything is created dormant (no hooks
// run) and checked; the first error stops the build with one message naming the file, the
// entity and the field, and the caller throws the half-built tree away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace kc {

class World;
class Entity;
class Object;
class Scene;

// What one load may build: entities, prefab copies included (the garage has about 3,400),
// and how deep entities may sit in one another.
inline constexpr uint64_t kMaxEntitiesPerLoad = 100000;
inline constexpr int kMaxEntityDepth = 256;

class SceneBuilder {
 public:
  SceneBuilder(World& world, std::string file);
  ~SceneBuilder();  // discards whatever was built and not taken

  // Before anything is built, the whole tree is counted with its prefabs' copies (each
  // prefab file counted once): a file that would make more than kMaxEntitiesPerLoad
  // entities fails at once, naming the file and the count.
  //
  // A scene file: {"entities": [...]} (taken over). Entities are built in steps of at
  // most `budget` entities (and 4 x budget components' fields) per call, and, when
  // maxMilliseconds > 0, stopping once that long has passed (after one item at least);
  // returns true when everything is built. budget < 0: everything at once.
  void BeginScene(Json doc);
  bool Step(int budget, double maxMilliseconds = 0);
  float progress() const;
  // A prefab file: {"root": {...}}, built in one go.
  Entity* BuildPrefab(const Json& doc);

  // The entities a scene document would make, its prefabs' copies included: the count the
  // load checks against kMaxEntitiesPerLoad before it builds (kMaxEntitiesPerLoad + 1 for
  // more). Throws SchemaError for entities nested past kMaxEntityDepth.
  static uint64_t CountEntities(World& world, const std::string& file, const Json& sceneDoc);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Hands over the built roots; the builder no longer discards them.
  std::vector<Entity*> TakeRoots();
  void AssignScene(Scene* scene);

 private:
  struct Impl;
  friend struct Impl;
  static Entity* MakeEntity(World& w, std::string name);
  static void Discard(World& w, Entity* root);
  static void SetScene(Entity* e, Scene* s);
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace kc
