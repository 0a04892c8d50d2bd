/*
 * Turns scene and prefab JSON into entity trees in two phases: first the entities with their
 * attributes and components, then the components' fields. The tree is counted before building,
 * then a work list of JSON nodes is consumed from its end, with field jobs queued on the way. A
 * prefab instance is built in one go by a nested Impl that has its own ids but shares the load's
 * counters. A scene needs BeginScene, then Step until it returns true; errors are thrown inside
 * and end up in error_. Roots that nobody takes are discarded on destruction.
 */
#include "platform/core/SceneBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/JsonCodec.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

Entity* SceneBuilder::MakeEntity(World& w, std::string name) { return w.NewEntity(std::move(name)); }
void SceneBuilder::Discard(World& w, Entity* root) {
  if (w.Resolve(root->id()) == root) w.TearDown(root, false);
}
void SceneBuilder::SetScene(Entity* e, Scene* s) {
  e->ForEachInTree([s](Entity& x) { x.scene_ = s; });
}

namespace {

const std::unordered_set<std::string> kEntityKeys = {"id", "name", "tag", "layer", "active", "position",
                                                     "rotation", "scale", "components", "children",
                                                     "prefab", "fields", "comment"};
const std::unordered_set<std::string> kComponentKeys = {"type", "id", "enabled", "fields", "comment"};

// Counts beyond this stop growing: a count past it fails the load anyway.
constexpr uint64_t kCountCap = kMaxEntitiesPerLoad + 1;
// The terms added in the counts below are themselves capped, so a sum cannot overflow however
// often prefabs multiply one another.
uint64_t Capped(uint64_t n) { return std::min(n, kCountCap); }

// When a build step must stop for time (unset: never).
using Clock = std::chrono::steady_clock;
struct Deadline {
  bool set = false;
  Clock::time_point at;
  bool passed() const { return set && Clock::now() >= at; }
};

}  // namespace

struct SceneBuilder::Impl {
  // Ids of one file: a prefab's ids are its own.
  struct Scope : ReadContext {
    explicit Scope(World& w) : ReadContext(w) {}
    std::unordered_map<std::string, Entity*> entities;
    std::unordered_map<std::string, Component*> components;

    // A leading slash searches the world by path; "#" looks up an id of this file, optionally
    // followed by a path below that entity. For "#door/handle" the id is "door" and Find gets
    // "handle". Other forms, and ids not registered, give null.
    Entity* FindEntity(std::string_view ref) override {
      if (ref.empty()) return nullptr;
      if (ref.front() == '/') return world.FindByPath(ref);
      if (ref.front() != '#') return nullptr;
      ref.remove_prefix(1);
      size_t slash = ref.find('/');
      auto it = entities.find(std::string(ref.substr(0, slash)));
      if (it == entities.end()) return nullptr;
      if (slash == std::string_view::npos) return it->second;
      return it->second->Find(ref.substr(slash + 1));
    }
    Component* FindComponent(std::string_view ref) override {
      // No path is split off here: in "#a/b" the whole "a/b" is taken as the component's id.
      if (ref.size() < 2 || ref.front() != '#') return nullptr;
      auto it = components.find(std::string(ref.substr(1)));
      return it == components.end() ? nullptr : it->second;
    }
  };
  struct Work {
    // Points into the JSON document, which has to stay alive and unchanged until the work is done.
    const Json* node;
    Entity* parent;
    int depth;  // of the entity to build; roots are 1
  };
  // What the builders of one load (the file's and its prefabs') share: the entities each
  // prefab file makes, counted once, and the entities built so far.
  struct Load {
    std::unordered_map<std::string, uint64_t> prefabSizes;
    std::unordered_set<std::string> counting;  // prefab files being counted (a cycle counts 1)
    uint64_t built = 0;
  };
  // Fields are read once the entities of the file exist, so a reference may name an entity that
  // comes later in the document.
  struct FieldJob {
    Component* component;
    const Json* fields;
    std::string entityName;
  };

  World& world;
  std::string file;
  Scope scope;
  Json doc;  // the scene document, kept alive while building
  std::vector<Work> work;
  std::vector<FieldJob> fieldJobs;
  size_t fieldCursor = 0;
  std::vector<Entity*> roots;
  bool taken = false;
  int total = 1;
  int created = 0;
  std::vector<std::string> prefabStack;  // to catch a prefab that contains itself
  Load ownLoad;
  Load* load = &ownLoad;  // the outermost builder's
  int baseDepth = 0;      // depth of the prefab instance this builder makes

  Impl(World& w, std::string f) : world(w), file(std::move(f)), scope(w) { scope.file = file; }

  // The entities a node of this file makes, its children's and its prefab's included (the
  // node sits `depth` deep). One call per entity level: entities nested deeper than
  // kMaxEntityDepth fail the load before the walk goes further.
  uint64_t Count(const Json& n, int depth) {
    // A malformed node counts as 1 and is left for BuildOne to report.
    if (!n.is_object()) return 1;
    if (depth > kMaxEntityDepth) {
      scope.entity.clear();
      scope.field.clear();
      Fail("entities sit more than " + std::to_string(kMaxEntityDepth) + " deep (prefab copies included)");
    }
    uint64_t count = 1;
    if (const auto p = n.find("prefab"); p != n.end() && p->is_string()) {
      const std::string& ref = p->get_ref<const std::string&>();
      // The instance is the prefab's root, so the prefab's size replaces the 1 instead of adding
      // to it: a prefab of 5 entities with 2 plain, childless children listed here gives 7.
      if (ref.size() > 1 && ref[0] == '@') count = PrefabSize(ref.substr(1), depth);
    }
    if (const auto kids = n.find("children"); kids != n.end() && kids->is_array())
      for (const Json& k : *kids) {
        count = Capped(count + Count(k, depth + 1));
        if (count >= kCountCap) break;
      }
    return count;
  }

  uint64_t PrefabSize(const std::string& path, int depth) {
    // A known size is not walked again, even when this copy sits deeper than the first one;
    // BuildOne still checks the real depth of each entity.
    if (auto it = load->prefabSizes.find(path); it != load->prefabSizes.end()) return it->second;
    if (!load->counting.insert(path).second) return 1;  // contains itself: the build says so
    uint64_t size = 1;  // missing or broken: the build says so
    auto prefab = world.assets().Load<Prefab>(path);
    if (prefab && !prefab->isPlaceholder()) size = Count(prefab->root()["root"], depth);
    load->counting.erase(path);
    load->prefabSizes[path] = size;
    return size;
  }

  void CheckCount(uint64_t count) {
    total = static_cast<int>(std::min<uint64_t>(count, INT32_MAX));
    if (count <= kMaxEntitiesPerLoad) return;
    scope.entity.clear();
    scope.field.clear();
    Fail("makes " + std::string(count >= kCountCap ? "more than " : "") + std::to_string(std::min(count, kMaxEntitiesPerLoad)) +
         " entities with its prefabs' copies; a load makes at most " + std::to_string(kMaxEntitiesPerLoad));
  }
  ~Impl() {
    // This also runs while an exception unwinds a nested prefab build, whose root has not reached
    // the outer builder yet.
    if (!taken)
      for (Entity* r : roots) SceneBuilder::Discard(world, r);
  }

  void Fail(const std::string& msg) { scope.Fail(msg); }

  void ReadAttributes(Entity* e, const Json& n) {
    scope.field.clear();
    for (auto& [k, v] : n.items())
      if (!kEntityKeys.count(k)) {
        scope.field = k;
        Fail("unknown entity key");
      }
    if (n.contains("tag")) {
      scope.field = "tag";
      if (!n["tag"].is_string()) Fail("a tag is a text");
      std::string t = n["tag"].get<std::string>();
      if (!world.settings().HasTag(t)) Fail("unknown tag \"" + t + "\" (tags are listed in settings/project.json)");
      e->SetTag(t);
    }
    if (n.contains("layer")) {
      scope.field = "layer";
      const Json& l = n["layer"];
      // Stays -1 for a value that is neither an integer nor a text, and the range check then
      // rejects it.
      int layer = -1;
      if (l.is_number_integer()) layer = l.get<int>();
      else if (l.is_string()) layer = world.settings().LayerFromName(l.get<std::string>());
      if (layer < 0 || layer > 31) Fail("unknown layer " + ShownJson(l));
      e->SetLayer(layer);
    }
    if (n.contains("active")) {
      scope.field = "active";
      bool a = true;
      ReadJsonValue(n["active"], a, scope);
      e->SetActive(a);
    }
    if (n.contains("position")) {
      scope.field = "position";
      Vec3 p;
      ReadJsonValue(n["position"], p, scope);
      // The limit holds for each axis on its own, in both directions, not for the length of the
      // vector.
      if (glm::any(glm::greaterThan(glm::abs(p), Vec3(kMaxCoordinate))))
        Fail(ShownJson(n["position"]) + " is further than " + NumberText(kMaxCoordinate) + " m from the origin");
      e->transform().SetLocalPosition(p);
    }
    if (n.contains("rotation")) {
      scope.field = "rotation";
      Quat q;
      ReadJsonValue(n["rotation"], q, scope);
      e->transform().SetLocalRotation(q);
    }
    if (n.contains("scale")) {
      scope.field = "scale";
      Vec3 s;
      ReadJsonValue(n["scale"], s, scope);
      if (glm::any(glm::greaterThan(glm::abs(s), Vec3(kMaxScale))))
        Fail(ShownJson(n["scale"]) + " is beyond the scale of " + NumberText(kMaxScale));
      e->transform().SetLocalScale(s);
    }
    scope.field.clear();
  }

  void RegisterId(const Json& n, Object* o, bool isEntity) {
    if (!n.contains("id")) return;
    scope.field = "id";
    if (!n["id"].is_string() || n["id"].get<std::string>().empty()) Fail("an id is a non-empty text");
    std::string id = n["id"].get<std::string>();
    // Entities and components of a file share one set of ids. A prefab's ids go into the nested
    // builder's scope, so two copies of the same prefab do not clash.
    if (scope.entities.count(id) || scope.components.count(id)) Fail("the id \"" + id + "\" is used twice");
    if (isEntity) scope.entities[id] = static_cast<Entity*>(o);
    else scope.components[id] = static_cast<Component*>(o);
    scope.field.clear();
  }

  Entity* BuildOne(const Json& n, Entity* parent, int depth) {
    if (!n.is_object()) Fail("an entity is a JSON object");
    std::string name = n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "Entity";
    scope.entity = name;
    if (depth > kMaxEntityDepth) Fail("entities sit more than " + std::to_string(kMaxEntityDepth) + " deep");
    // The counter is shared with the nested prefab builders, so the limit holds for the load as a
    // whole.
    if (++load->built > kMaxEntitiesPerLoad)
      Fail("the load made " + std::to_string(kMaxEntitiesPerLoad) + " entities, all a load may make");
    Entity* e = nullptr;
    if (n.contains("prefab")) {
      e = BuildPrefabInstance(n, name, depth);
    } else {
      e = SceneBuilder::MakeEntity(world, name);
    }
    // From here on e hangs under a root this builder knows, or is one, so a failure in the steps
    // below still gets it discarded.
    if (parent) e->transform().SetParent(&parent->transform(), false);
    else roots.push_back(e);
    ++created;
    RegisterId(n, e, true);
    ReadAttributes(e, n);
    // On a prefab instance this replaces the name from the prefab file; an instance without a name
    // keeps the prefab's.
    if (n.contains("name") && n["name"].is_string()) e->SetName(name);
    if (n.contains("components")) {
      if (!n["components"].is_array()) Fail("components are a list");
      for (size_t i = 0; i < n["components"].size(); ++i) {
        const Json& cj = n["components"][i];
        scope.field = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          Fail("a component is {\"type\": \"Name\", \"fields\": {...}}");
        for (auto& [k, v] : cj.items())
          if (!kComponentKeys.count(k)) Fail("unknown component key \"" + k + "\"");
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::Instance().Find(type);
        if (!t || !t->create) Fail("unknown component type \"" + type + "\"");
        Component* c = e->AddComponent(*t);
        RegisterId(cj, c, false);
        if (cj.contains("enabled")) {
          scope.field = "components[" + std::to_string(i) + "].enabled";
          bool en = true;
          ReadJsonValue(cj["enabled"], en, scope);
          c->SetEnabled(en);
        }
        if (cj.contains("fields")) fieldJobs.push_back({c, &cj["fields"], name});
      }
      scope.field.clear();
    }
    // Overrides of a prefab instance: {"fields": {"Type": {...}}} on its root's components.
    if (n.contains("prefab") && n.contains("fields")) {
      if (!n["fields"].is_object()) Fail("prefab overrides are {\"Type\": {fields}}");
      for (auto& [type, fj] : n["fields"].items()) {
        Component* c = e->GetComponent(std::string_view(type));
        if (!c) {
          scope.field = "fields." + type;
          Fail("the prefab's root has no " + type);
        }
        // The prefab's own fields were read while the instance was built, so this job writes after
        // them and wins. It is read in this file's scope: a "#id" here means an id of this file,
        // not of the prefab.
        fieldJobs.push_back({c, &fj, name});
      }
    }
    if (n.contains("children")) {
      if (!n["children"].is_array()) Fail("children are a list");
      const Json& kids = n["children"];
      // Pushed last to first because work is taken from the end: with children A and B, A is built
      // first, then everything below A, then B.
      for (size_t i = kids.size(); i-- > 0;) work.push_back({&kids[i], e, depth + 1});
    }
    return e;
  }

  Entity* BuildPrefabInstance(const Json& n, const std::string& name, int depth) {
    scope.field = "prefab";
    const Json& pj = n["prefab"];
    if (!pj.is_string() || pj.get<std::string>().size() < 2 || pj.get<std::string>()[0] != '@')
      Fail("a prefab is referenced as \"@path\"");
    std::string path = pj.get<std::string>().substr(1);
    // The stack holds the files on the way down to this builder, not every prefab used so far: A
    // inside B inside A fails, while two copies of A side by side are fine.
    if (std::find(prefabStack.begin(), prefabStack.end(), path) != prefabStack.end())
      Fail("the prefab \"" + path + "\" contains itself");
    // Held until this method returns, because the nested builder's work and field jobs point into
    // the prefab's JSON.
    auto prefab = world.assets().Load<Prefab>(path);
    if (!prefab || prefab->isPlaceholder()) Fail("the prefab \"" + path + "\" is missing or broken");
    Impl inner(world, path);
    inner.load = load;
    // BuildAll adds 1 again: for an instance at depth 3 this is 2, and the prefab's root is built
    // at depth 3.
    inner.baseDepth = depth - 1;
    --load->built;  // the instance is the prefab's root, counted there
    inner.prefabStack = prefabStack;
    inner.prefabStack.push_back(file);
    inner.prefabStack.push_back(path);
    Entity* root = inner.BuildAll(prefab->root()["root"]);
    // The root now passes to the outer builder. Had BuildAll thrown, inner's destructor would have
    // discarded the partial tree.
    inner.taken = true;
    scope.entity = name;
    scope.field.clear();
    return root;
  }

  // Builds a whole tree in one go (prefabs); throws SchemaError on the first error.
  Entity* BuildAll(const Json& rootNode) {
    work.push_back({&rootNode, nullptr, baseDepth + 1});
    if (load == &ownLoad) CheckCount(Count(rootNode, 1));  // an instance was counted with its file
    RunWork(-1);
    RunFields(-1);
    return roots.empty() ? nullptr : roots.front();
  }

  // Returns true when there is nothing left. budget < 0: no limit.
  bool RunWork(int budget, const Deadline& deadline = Deadline()) {
    // A negative budget never reaches 0, as only a positive one is counted down. A prefab instance
    // is one item here, however many entities it brings.
    while (!work.empty() && budget != 0) {
      // Copied and popped first, since BuildOne pushes the children onto the same vector.
      Work w = work.back();
      work.pop_back();
      BuildOne(*w.node, w.parent, w.depth);
      if (budget > 0) --budget;
      if (deadline.passed()) break;
    }
    return work.empty();
  }

  bool RunFields(int budget, const Deadline& deadline = Deadline()) {
    while (fieldCursor < fieldJobs.size() && budget != 0) {
      FieldJob& j = fieldJobs[fieldCursor++];
      scope.entity = j.entityName;
      scope.field.clear();
      const TypeInfo* t = j.component->type();
      ReadFields(*t, t->fromComponent(j.component), *j.fields, scope);
      if (budget > 0) --budget;
      if (deadline.passed()) break;
    }
    return fieldCursor >= fieldJobs.size();
  }
};

SceneBuilder::SceneBuilder(World& world, std::string file) : impl_(std::make_unique<Impl>(world, std::move(file))) {}
SceneBuilder::~SceneBuilder() = default;

// Checks, counts and queues the roots; nothing is built until Step. The document moves into impl_
// before that, because the work list and the field jobs keep pointers into it. Errors are not
// thrown to the caller but kept in error_.
void SceneBuilder::BeginScene(Json doc) {
  try {
    impl_->doc = std::move(doc);
    const Json& d = impl_->doc;
    if (!d.is_object() || !d.contains("entities") || !d["entities"].is_array())
      impl_->Fail("a scene file is {\"entities\": [...]}");
    const Json& list = d["entities"];
    uint64_t count = 0;
    for (auto& e : list) count = Capped(count + impl_->Count(e, 1));
    impl_->CheckCount(count);
    for (size_t i = list.size(); i-- > 0;) impl_->work.push_back({&list[i], nullptr, 1});
  } catch (const std::exception& ex) {
    error_ = ex.what();
  }
}

// Walks the document with a temporary Impl that gets no work, so prefab files are loaded but no
// entities are built. A document without an entities list gives 0.
uint64_t SceneBuilder::CountEntities(World& world, const std::string& file, const Json& sceneDoc) {
  Impl impl(world, file);
  uint64_t count = 0;
  if (sceneDoc.is_object() && sceneDoc.contains("entities") && sceneDoc["entities"].is_array())
    for (auto& e : sceneDoc["entities"]) count = Capped(count + impl.Count(e, 1));
  return count;
}

// True means there is nothing more to do, which includes failure, so callers have to look at
// failed() before they use the roots.
bool SceneBuilder::Step(int budget, double maxMilliseconds) {
  if (failed()) return true;
  try {
    Deadline deadline;
    if (maxMilliseconds > 0 && budget >= 0) {
      deadline.set = true;
      deadline.at = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(maxMilliseconds * 1000));
    }
    // Every step makes progress: the fields start in the step after the last entity only
    // when that step's time is up.
    const bool built = !impl_->work.empty();
    if (!impl_->RunWork(budget, deadline)) return false;
    if (built && deadline.passed()) return false;
    // With a budget of 50, a step builds up to 50 entities and, once none are left, reads up to
    // 200 field jobs.
    return impl_->RunFields(budget < 0 ? -1 : budget * 4, deadline);
  } catch (const std::exception& ex) {
    error_ = ex.what();
    return true;
  }
}

float SceneBuilder::progress() const {
  const float jobs = static_cast<float>(impl_->fieldJobs.size());
  const float done = static_cast<float>(impl_->created) + static_cast<float>(impl_->fieldCursor);
  // A scene with no entities has a total of 0; taking at least 1 keeps the division below defined.
  const float all = static_cast<float>(std::max(1, impl_->total)) + jobs;
  return std::min(1.0f, done / all);
}

// Returns null on failure, with the message in error_. The returned root still belongs to the
// builder until TakeRoots is called; without that call the destructor discards it.
Entity* SceneBuilder::BuildPrefab(const Json& doc) {
  try {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
      impl_->Fail("a prefab file is {\"root\": {an entity}}");
    // Built from the caller's document (alive for the whole build): no copy.
    return impl_->BuildAll(doc["root"]);
  } catch (const std::exception& ex) {
    error_ = ex.what();
    return nullptr;
  }
}

std::vector<Entity*> SceneBuilder::TakeRoots() {
  impl_->taken = true;
  // Returns a copy: impl_ keeps its own list, so AssignScene still works after the roots are
  // taken.
  return impl_->roots;
}

void SceneBuilder::AssignScene(Scene* scene) {
  for (Entity* r : impl_->roots) SetScene(r, scene);
}

}  // namespace kc
