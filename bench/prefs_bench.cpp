// What the preference store costs the frame: gets and sets against the cache, the
// odometer's pattern of two float sets per frame, and flushes of many dirty keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "garage/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder, removed again when the benchmark ends.
class BenchStore {
 public:
  BenchStore() {
    const char* base = std::getenv("KC_BENCH_TMP");
    std::string pattern =
        ((base && base[0]) ? fs::path(base) : fs::temp_directory_path()) / "kc-prefs-bench-XXXXXX";
    if (mkdtemp(pattern.data())) folder_ = pattern;
    kc::PreferenceStore::Options options;
    options.folder = folder_;
    store_ = std::make_unique<kc::PreferenceStore>(options);
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  kc::PreferenceStore& operator*() { return *store_; }
  kc::PreferenceStore* operator->() { return store_.get(); }

 private:
  std::string folder_;
  std::unique_ptr<kc::PreferenceStore> store_;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) keys.push_back(kc::keys::CarKey(n, kc::keys::kCarTraveledDistance));
  return keys;
}

// A store holding 1000 keys, as a well-played save would.
void FillTo1000(kc::PreferenceStore& store, const std::vector<std::string>& keys) {
  for (size_t n = 0; n < keys.size(); ++n) store.SetFloat(keys[n], static_cast<float>(n));
  store.Save();
}

void BM_GetFloatCached(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(1000);
  FillTo1000(*store, keys);
  size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetFloat(keys[n], -1.0f));
    n = (n + 1) % keys.size();
  }
}
BENCHMARK(BM_GetFloatCached);

void BM_GetIntMissing(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(1000);
  FillTo1000(*store, keys);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("NoSuchKey", 7));
}
BENCHMARK(BM_GetIntMissing);

void BM_GetStringCached(benchmark::State& state) {
  BenchStore store;
  store->SetString("Plate_Text12", "KRVT");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("Plate_Text12", "none"));
}
BENCHMARK(BM_GetStringCached);

// Sets of keys that already exist, cycling through 1000 of them, with no flush at all.
void BM_SetFloatExisting(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(1000);
  FillTo1000(*store, keys);
  size_t n = 0;
  float v = 0.0f;
  for (auto _ : state) {
    store->SetFloat(keys[n], v += 1.0f);
    n = (n + 1) % keys.size();
  }
}
BENCHMARK(BM_SetFloatExisting);

// The odometer: two float sets per frame plus the frame's Tick on a 60 Hz clock, so the
// store starts a background flush every 2 s of frames. Reported per frame; halve for a set.
void BM_OdometerFrame(benchmark::State& state) {
  BenchStore store;
  std::string traveled = kc::keys::CarKey(3, kc::keys::kCarTraveledDistance);
  std::string serviced = kc::keys::CarKey(3, kc::keys::kCarServicedDistance);
  double now = 0.0;
  float distance = 0.0f;
  for (auto _ : state) {
    distance += 0.3f;
    store->SetFloat(traveled, distance);
    store->SetFloat(serviced, distance);
    store->Tick(now += 1.0 / 60.0);
  }
  state.counters["flushes"] = static_cast<double>(store->flushCount());
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_OdometerFrame)->Iterations(1000000);

// One Save of N dirty keys: the main thread's snapshot plus the writer's transaction.
void BM_SaveDirtyKeys(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  float v = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    v += 1.0f;
    for (const std::string& key : keys) store->SetFloat(key, v);
    state.ResumeTiming();
    store->Save();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveDirtyKeys)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The part of a flush that the frame pays: handing N dirty keys to the writer.
void BM_FlushAsyncHandOff(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  float v = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    store->WaitForWriter();
    v += 1.0f;
    for (const std::string& key : keys) store->SetFloat(key, v);
    state.ResumeTiming();
    store->FlushAsync();
  }
  store->WaitForWriter();
}
BENCHMARK(BM_FlushAsyncHandOff)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame of a World whose store is on disk, with the odometer's two sets against none:
// since a frame's changes reach the writer at its end and are on disk by the end of the
// next frame, the sets cost the hand-over and, when the disk is slower than a frame, the
// wait for the previous frame's transaction.
void FrameWithSets(benchmark::State& state, int sets) {
  const char* base = std::getenv("KC_BENCH_TMP");
  std::string pattern = ((base && base[0]) ? fs::path(base) : fs::temp_directory_path()) / "kc-frame-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    kc::World::Options o;
    o.dataDir = pattern;
    o.seed = 1;
    kc::World w(o);
    kc::PreferenceStore& store = kc::Prefs(w);
    const std::string traveled = kc::keys::CarKey(3, kc::keys::kCarTraveledDistance);
    const std::string serviced = kc::keys::CarKey(3, kc::keys::kCarServicedDistance);
    float distance = 0;
    for (auto _ : state) {
      distance += 0.3f;
      if (sets > 0) store.SetFloat(traveled, distance);
      if (sets > 1) store.SetFloat(serviced, distance);
      w.Frame(1.0f / 60);
    }
    state.counters["flushes"] = static_cast<double>(store.flushCount());
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
}
void BM_Frame_NoSaveDataSets(benchmark::State& state) { FrameWithSets(state, 0); }
BENCHMARK(BM_Frame_NoSaveDataSets)->Unit(benchmark::kMicrosecond);
void BM_Frame_TwoSaveDataSets(benchmark::State& state) { FrameWithSets(state, 2); }
BENCHMARK(BM_Frame_TwoSaveDataSets)->Unit(benchmark::kMicrosecond);

}  // namespace

