// Assets: everything loaded from assets/ by path (materials, textures, meshes, sounds,
// animation controllers, prefabs...). Each World holds its own cache, because assets
// such as materials are changed in place by the game and two Worlds must not share them.
// Loaders are registered per asset type by the modules that define the types.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace kc {

class World;

class Asset {
 public:
  virtual ~Asset() = default;
  // Path under assets/ ("materials/car0_body.mat"); empty for assets made at run time.
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }
  bool isPlaceholder() const { return placeholder_; }
  void MarkPlaceholder() { placeholder_ = true; }
  // How the console prints a reference to this asset: "@path", or e.g. "runtime 64x64".
  virtual std::string Describe() const;

 private:
  std::string path_;
  bool placeholder_ = false;
};

// A loader turns the file at fullPath into an asset; it throws (any std::exception) on
// bad data. The placeholder stands in for a missing or broken asset so nothing crashes.
struct AssetLoader {
  std::type_index type = typeid(void);
  std::string typeName;
  std::function<std::shared_ptr<Asset>(World&, const std::string& path, const std::string& fullPath)>
      load;
  std::function<std::shared_ptr<Asset>(World&)> placeholder;
};

class AssetLoaders {
 public:
  static AssetLoaders& Instance();
  void Register(AssetLoader loader);
  const AssetLoader* Find(std::type_index type) const;

 private:
  std::vector<AssetLoader> loaders_;
};

// Defines the registration of a loader, e.g. KC_ASSET_LOADER(Material, LoadMaterialFile,
// MakeMagenta); the module's registration entry point lists it with
// KC_REGISTER_LOADER(Material).
#define KC_ASSET_LOADER(Type, loadFn, placeholderFn)                                              \
  void KcRegisterLoader_##Type() {                                                                \
    ::kc::AssetLoaders::Instance().Register(                                                      \
        {typeid(Type), #Type,                                                                     \
         [](::kc::World& w, const std::string& p, const std::string& f) -> std::shared_ptr<::kc::Asset> { \
           return loadFn(w, p, f);                                                                \
         },                                                                                       \
         [](::kc::World& w) -> std::shared_ptr<::kc::Asset> { return placeholderFn(w); }});       \
  }

class AssetCache {
 public:
  AssetCache(World& world, std::string root);
  ~AssetCache();

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadTyped(path, typeid(T)));
  }
  std::shared_ptr<Asset> LoadTyped(std::string_view path, std::type_index type);
  // Whether a file exists under the asset root (no loading).
  bool Exists(std::string_view path) const;
  std::string FullPath(std::string_view path) const;
  const std::string& root() const { return root_; }
  // Every path under a folder of the asset root with one of the given extensions.
  std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
  // Reads a JSON file under the root; throws std::runtime_error naming the file. A
  // document read ahead by a background load (Preread) is served once instead.
  Json ReadJson(std::string_view path) const;
  // The same reads without a cache: safe on any thread (background loads use them).
  static Json ReadJsonFile(const std::string& root, std::string_view path);
  static std::string ReadTextFile(const std::string& root, std::string_view path);
  // A JSON document read and parsed ahead of use (off the main thread) for the next
  // ReadJson of that path. DropPreread forgets the ones nobody asked for.
  void Preread(std::string path, Json doc);
  void DropPreread();
  size_t prereadCount() const;
  void Clear() {
    cache_.clear();
    DropPreread();
  }

 private:
  World& world_;
  std::string root_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
  // Heap-held so that this header needs only the declaration of Json.
  mutable std::unordered_map<std::string, std::unique_ptr<Json>> preread_;
};

// A prefab: an entity tree kept as parsed JSON, instantiated by the scene loader.
class Prefab : public Asset {
 public:
  Prefab();
  ~Prefab() override;
  const Json& root() const { return *root_; }
  Json& root() { return *root_; }

 private:
  std::unique_ptr<Json> root_;
};

}  // namespace kc
