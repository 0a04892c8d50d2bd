// The worker that reads a background load's files, and documents read ahead.
#include "CoreFixture.h"
#include "platform/core/Json.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneFileReader.h"

namespace kc::test {
namespace {

// Exercises the stages that come before a scene's entities exist: a reader that gathers the scene
// document and the prefabs it leads to, a cache that hands out a document read ahead, and a
// builder that makes entities in time-limited steps. ReadAll keeps the order the reader needs:
// Wait until the work is done, then Take the result. The tests judge only what comes out, so the
// timing of the reader does not matter to them.
SceneFileReader::Result ReadAll(const AssetDir& dir, const std::string& scene) {
  SceneFileReader r(dir.root(), scene);
  r.Wait();
  EXPECT_TRUE(r.done());
  EXPECT_FLOAT_EQ(r.progress(), 1);
  return r.Take();
}

TEST(SceneFileReader, ReadsTheSceneAndEveryPrefabItNamesNestedOnesTooButNothingElse) {
  AssetDir dir("scene-files");
  // car.json is named twice but must come back once. other.json is reached only through an array
  // in a component's field, so looking at "prefab" keys alone would miss it.
  dir.Write("scenes/S.json", R"({"entities": [
    {"prefab": "@prefabs/car.json"},
    {"prefab": "@prefabs/car.json", "name": "Again"},
    {"name": "Spawner", "components": [{"type": "X", "fields": {"Cars": ["@prefabs/other.json", "@prefabs/gone.json"],
      "Mesh": "@meshes/body.json", "Broken": "@prefabs/broken.json", "Tex": "@textures/a.png"}}]}]})");
  dir.Write("prefabs/car.json",
            R"({"root": {"name": "Car", "children": [{"prefab": "@prefabs/wheel.json"}]}})");
  // Only car.json names this file, so it is found only if the prefabs already read are searched as
  // well.
  dir.Write("prefabs/wheel.json", R"({"root": {"name": "Wheel"}})");
  dir.Write("prefabs/other.json", R"(  {"root": {"name": "Other"}})");
  dir.Write("prefabs/broken.json", R"({"root": {"name": )");
  dir.Write("meshes/body.json", R"({"vertices": [0, 0, 0]})");
  SceneFileReader::Result r = ReadAll(dir, "scenes/S.json");
  ASSERT_NE(r.scene, nullptr) << r.error;
  EXPECT_EQ((*r.scene)["entities"].size(), 3u);
  std::vector<std::string> paths;
  for (auto& [p, doc] : r.prefabs) {
    paths.push_back(p);
    EXPECT_TRUE(doc["root"].is_object()) << p;
  }
  // Sorting frees the check from the order of reading, and a file read twice would still show up
  // as a repeated path.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"prefabs/car.json", "prefabs/other.json", "prefabs/wheel.json"}))
      << "read once each; the mesh, the missing and the broken file are left to the main thread";
}

TEST(SceneFileReader, AMissingOrBrokenSceneIsAnErrorNamingTheFile) {
  AssetDir dir("scene-files-bad");
  dir.Write("scenes/Broken.json", R"({"entities": [)");
  SceneFileReader::Result broken = ReadAll(dir, "scenes/Broken.json");
  EXPECT_EQ(broken.scene, nullptr);
  EXPECT_NE(broken.error.find("scenes/Broken.json: not valid JSON"), std::string::npos) << broken.error;
  SceneFileReader::Result missing = ReadAll(dir, "scenes/None.json");
  EXPECT_EQ(missing.scene, nullptr);
  EXPECT_NE(missing.error.find("scenes/None.json: cannot be read"), std::string::npos) << missing.error;
  SceneFileReader::Result outside = ReadAll(dir, "../outside.json");
  EXPECT_NE(outside.error.find("not a path inside the assets folder"), std::string::npos) << outside.error;
}

TEST(AssetCache, ADocumentReadAheadIsServedOnceThenTheFileAgain) {
  AssetDir dir("preread");
  dir.Write("prefabs/p.json", R"({"root": {"name": "OnDisk"}})");
  World w(dir.Options());
  // The two documents differ in the root's name, which tells whether memory or disk answered.
  w.assets().Preread("prefabs/p.json", Json::parse(R"({"root": {"name": "ReadAhead"}})"));
  EXPECT_EQ(w.assets().prereadCount(), 1u);
  EXPECT_EQ(w.assets().ReadJson("prefabs/p.json")["root"]["name"], "ReadAhead");
  EXPECT_EQ(w.assets().prereadCount(), 0u);
  EXPECT_EQ(w.assets().ReadJson("prefabs/p.json")["root"]["name"], "OnDisk");
  w.assets().Preread("prefabs/q.json", Json::object());
  w.assets().DropPreread();
  EXPECT_EQ(w.assets().prereadCount(), 0u);
}

}  // namespace
}  // namespace kc::test

namespace kc::test {
namespace {

TEST(SceneBuilder, AStepWithATimeLimitStopsWhenItIsUpAfterOneItemAtLeast) {
  World w;
  SceneBuilder b(w, "scenes/Timed.json");
  Json doc = {{"entities", Json::array()}};
  for (int i = 0; i < 5; ++i) doc["entities"].push_back({{"name", "E" + std::to_string(i)}});
  b.BeginScene(std::move(doc));
  // A limit that is always up: one entity a step, then one for the (empty) fields; and
  // never a step that does nothing.
  int steps = 1;
  while (!b.Step(64, 1e-6) && steps < 100) ++steps;
  // The loop counts the steps that return false and starts at 1 for the last one: five entities
  // give five unfinished steps, and the sixth, for the fields, returns true.
  EXPECT_EQ(steps, 6);
  EXPECT_FALSE(b.failed());
  EXPECT_EQ(b.TakeRoots().size(), 5u);
}

}  // namespace
}  // namespace kc::test
