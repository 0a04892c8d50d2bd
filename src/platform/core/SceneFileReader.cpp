#include "platform/core/SceneFileReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Asset.h"
#include "platform/core/Json.h"
#include "platform/core/JsonLimits.h"

namespace kc {

namespace {

// Asset paths a document names: prefab instances, and "@....json" values anywhere (a
// prefab list of a spawner, say). Which of those are prefabs shows when they are read.
void CollectJsonRefs(const Json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) CollectJsonRefs(it.value(), out);
  } else if (j.is_array()) {
    for (const Json& v : j) CollectJsonRefs(v, out);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > 6 && s[0] == '@' && s.compare(s.size() - 5, 5, ".json") == 0) out.push_back(s.substr(1));
  }
}

// A prefab file starts with its "root" key (the files other assets keep as JSON, such as
// meshes and animations, are left unparsed here; they load on the main thread as before).
bool LooksLikePrefab(const std::string& text) {
  const size_t brace = text.find_first_not_of(" \t\r\n");
  if (brace == std::string::npos || text[brace] != '{') return false;
  const size_t key = text.find_first_not_of(" \t\r\n", brace + 1);
  return key != std::string::npos && text.compare(key, 6, "\"root\"") == 0;
}

}  // namespace

SceneFileReader::SceneFileReader(std::string assetRoot, std::string scenePath)
    : root_(std::move(assetRoot)), path_(std::move(scenePath)) {
  worker_ = std::thread([this] { Run(); });
}

SceneFileReader::~SceneFileReader() {
  if (worker_.joinable()) worker_.join();
}

float SceneFileReader::progress() const {
  if (done()) return 1;
  const int known = std::max(1, known_.load(std::memory_order_relaxed));
  return std::min(1.0f,
                  static_cast<float>(read_.load(std::memory_order_relaxed)) / static_cast<float>(known));
}

void SceneFileReader::Wait() {
  if (worker_.joinable()) worker_.join();
}

SceneFileReader::Result SceneFileReader::Take() {
  Wait();
  return std::move(result_);
}

void SceneFileReader::Run() {
  try {
    result_.scene = std::make_unique<Json>(AssetCache::ReadJsonFile(root_, path_));
  } catch (const std::exception& ex) {
    result_.error = ex.what();
    done_.store(true, std::memory_order_release);
    return;
  }
  read_ = 1;
  std::vector<std::string> queue;
  CollectJsonRefs(*result_.scene, queue);
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < queue.size(); ++i) {
    const std::string path = queue[i];
    if (!seen.insert(path).second) continue;
    known_.fetch_add(1, std::memory_order_relaxed);
    try {
      std::string text = AssetCache::ReadTextFile(root_, path);
      if (LooksLikePrefab(text)) {
        Json doc = ParseJsonText(text);
        if (doc.is_object() && doc.contains("root") && doc["root"].is_object()) {
          CollectJsonRefs(doc, queue);  // prefabs inside prefabs
          result_.prefabs.emplace_back(path, std::move(doc));
        }
      }
    } catch (const std::exception&) {
      // Missing or broken: the builder meets it again on the main thread and says so.
    }
    read_.fetch_add(1, std::memory_order_relaxed);
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace kc
