/*
 * Finds, reads and caches assets under one root folder. LoadTyped is the main path: it looks in
 * the cache, picks the loader registered for the type, and falls back to that loader's placeholder
 * when the file is missing or the loader throws. Loaders get their JSON through ReadJson, which
 * hands out documents parsed ahead by Preread before it turns to the disk. The reading functions
 * throw on bad input, and LoadTyped turns those exceptions into log entries.
 */
#include "platform/core/Asset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/JsonCodec.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/World.h"

namespace fs = std::filesystem;

namespace kc {

std::string Asset::Describe() const { return path_.empty() ? std::string("runtime") : "@" + path_; }

AssetLoaders& AssetLoaders::Instance() {
  // Built on first use, so code that registers during static initialisation finds it ready.
  static AssetLoaders l;
  return l;
}

void AssetLoaders::Register(AssetLoader loader) { loaders_.push_back(std::move(loader)); }

// The first match wins; a second loader for the same type is never reached.
const AssetLoader* AssetLoaders::Find(std::type_index type) const {
  for (auto& l : loaders_)
    if (l.type == type) return &l;
  return nullptr;
}

Prefab::Prefab() : root_(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;

static std::shared_ptr<Asset> LoadPrefabFile(World& w, const std::string& path, const std::string& full) {
  (void)full;
  auto p = std::make_shared<Prefab>();
  p->root() = w.assets().ReadJson(path);
  // Checked in this order because looking up "root" needs an object. The throw makes LoadTyped use
  // the empty prefab.
  if (!p->root().is_object() || !p->root().contains("root") || !p->root()["root"].is_object())
    throw std::runtime_error("a prefab file is {\"root\": {an entity}}");
  return p;
}
static std::shared_ptr<Asset> EmptyPrefab(World&) { return std::make_shared<Prefab>(); }
KC_ASSET_LOADER(Prefab, LoadPrefabFile, EmptyPrefab);

AssetCache::AssetCache(World& world, std::string root) : world_(world), root_(std::move(root)) {}
AssetCache::~AssetCache() = default;

// Asset paths come from scene files and saves: they stay inside the asset root.
static bool SafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  // Compares whole path parts, so "a/../b" is refused while "a..b" is allowed.
  for (const auto& part : fs::path(std::string(p)))
    if (part == "..") return false;
  return true;
}

std::string AssetCache::FullPath(std::string_view path) const { return root_ + "/" + std::string(path); }

bool AssetCache::Exists(std::string_view path) const {
  std::error_code ec;
  return SafeRelative(path) && fs::is_regular_file(FullPath(path), ec);
}

std::vector<std::string> AssetCache::List(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> out;
  std::error_code ec;
  if (!SafeRelative(folder)) return out;
  fs::path base(FullPath(folder));
  if (!fs::is_directory(base, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    // Relative to the asset root, not to the folder searched, so the result can be passed straight
    // back as an asset path.
    std::string rel = fs::relative(it->path(), root_, ec).generic_string();
    // The size test comes first, since the unsigned subtraction would wrap for names shorter than
    // the extension.
    if (extension.empty() || (rel.size() >= extension.size() && rel.compare(rel.size() - extension.size(), extension.size(), extension) == 0))
      out.push_back(rel);
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::string AssetCache::ReadTextFile(const std::string& root, std::string_view path) {
  if (!SafeRelative(path)) throw std::runtime_error(std::string(path) + ": not a path inside the assets folder");
  std::ifstream in(root + "/" + std::string(path), std::ios::binary);
  if (!in) throw std::runtime_error(std::string(path) + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json AssetCache::ReadJsonFile(const std::string& root, std::string_view path) {
  const std::string text = ReadTextFile(root, path);
  // Puts the asset's path into the message, which the parser does not know.
  try {
    return ParseJsonText(text);
  } catch (const Json::parse_error& ex) {
    throw std::runtime_error(std::string(path) + ": not valid JSON (" + ex.what() + ")");
  } catch (const JsonLimitError& ex) {
    throw std::runtime_error(std::string(path) + ": " + ex.what());
  }
}

Json AssetCache::ReadJson(std::string_view path) const {
  if (!preread_.empty())
    if (auto it = preread_.find(std::string(path)); it != preread_.end()) {
      // Each document is handed out once and moved rather than copied; a second read of the same
      // path goes to the disk.
      Json doc = std::move(*it->second);
      preread_.erase(it);
      return doc;
    }
  return ReadJsonFile(root_, path);
}

void AssetCache::Preread(std::string path, Json doc) {
  preread_[std::move(path)] = std::make_unique<Json>(std::move(doc));
}

void AssetCache::DropPreread() { preread_.clear(); }

size_t AssetCache::prereadCount() const { return preread_.size(); }

std::shared_ptr<Asset> AssetCache::LoadTyped(std::string_view pathIn, std::type_index type) {
  std::string path(pathIn);
  // Accepts the "@path" form that Describe produces.
  if (!path.empty() && path.front() == '@') path.erase(0, 1);
  // The type is part of the key, so one file can be cached as several kinds of asset.
  std::string key = path + "|" + type.name();
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const AssetLoader* loader = AssetLoaders::Instance().Find(type);
  if (!loader) {
    world_.log().Error("asset \"" + path + "\": no loader for this kind of asset");
    return nullptr;
  }
  std::shared_ptr<Asset> a;
  if (!Exists(path)) {
    world_.log().Error("asset \"" + path + "\" (" + loader->typeName + ") is missing; using a placeholder");
  } else {
    try {
      a = loader->load(world_, path, FullPath(path));
    } catch (const std::exception& ex) {
      world_.log().Error("asset \"" + path + "\" (" + loader->typeName + ") is broken: " + ex.what() +
                         "; using a placeholder");
    }
  }
  // Also reached when a loader returns null without throwing.
  if (!a) {
    a = loader->placeholder(world_);
    if (a) a->MarkPlaceholder();
  }
  // Placeholders get the path too, so Describe still names the asset that was asked for.
  if (a) a->SetPath(path);
  // Failures are cached as well: a broken asset logs once, and a file repaired later is not picked
  // up while this entry remains.
  cache_[key] = a;
  return a;
}

}  // namespace kc
