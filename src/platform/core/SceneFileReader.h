// The file side of a background scene load, on a worker thread: reads and parses the
// scene file, then every prefab file the scene names (prefab instances and "@....json"
// field values whose file is a prefab), and the prefabs those name, so the main thread
// only builds entities. It touches nothing but the files: no World, no asset cache.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace kc {

class SceneFileReader {
 public:
  struct Result {
    std::unique_ptr<Json> scene;  // null when the scene file could not be read
    std::string error;            // why not
    // Prefab files read and parsed, by asset path. A prefab that failed to read is left
    // out: the builder loads it itself and reports it as it always does.
    std::vector<std::pair<std::string, Json>> prefabs;
  };

  // assetRoot and scenePath as the asset cache names them ("scenes/FreeRoam.json").
  SceneFileReader(std::string assetRoot, std::string scenePath);
  ~SceneFileReader();  // waits for the worker
  SceneFileReader(const SceneFileReader&) = delete;
  SceneFileReader& operator=(const SceneFileReader&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Blocks until the worker has finished.
  void Wait();
  // Files read so far over files known so far, 0..1 (1 once done).
  float progress() const;
  // Once done(): the result, handed over once.
  Result Take();

 private:
  void Run();
  std::string root_;
  std::string path_;
  Result result_;
  std::atomic<int> known_{1};
  std::atomic<int> read_{0};
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace kc
