// Scene and prefab files, loading, background loads, persistence, and bad files.
#include "CoreFixture.h"
#include "platform/core/Event.h"
#include "platform/core/SceneManager.h"
#include "support/TestComponent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <set>
#include <thread>

namespace kc::test {
namespace {

// Loads scene and prefab files through a World and checks the entities, references, events and
// errors that come out. The SceneTest fixture writes a small project to a folder, and the Holder
// component offers fields of many kinds for those files to fill. LoadNow works at once, LoadScene
// takes effect at the end of the next Frame, and LoadSceneAsync needs several Frame calls, so the
// tests drive frames by hand and cap their number. Each bad file goes through all three ways, and
// the scene loaded before it must survive each time.
class Holder : public Component {
 public:
  EntityRef Target;
  Ref<Holder> Other;
  int Count = 0;
  float Speed = 1;
  std::string Label;
  Vec3 Offset{0, 0, 0};
  Color Tint;
  std::vector<int> Numbers;
  std::shared_ptr<Prefab> Spawn;
  Event OnPress;
  bool started = false;
  // The names given here are the keys a file uses under "fields". A key that is not described,
  // such as "Cuont" in the UnknownField case, makes the whole load fail.
  static void Describe(Schema<Holder>& s) {
    s.Field("Target", &Holder::Target);
    s.Field("Other", &Holder::Other);
    s.Field("Count", &Holder::Count);
    s.Field("Speed", &Holder::Speed).Unit("m/s");
    s.Field("Label", &Holder::Label);
    s.Field("Offset", &Holder::Offset);
    s.Field("Tint", &Holder::Tint);
    s.Field("Numbers", &Holder::Numbers);
    s.Field("Spawn", &Holder::Spawn);
    s.Field("OnPress", &Holder::OnPress);
    // Operations are what an event binding calls, written "Holder.Bump" in a file. AddCount gets
    // its argument from the binding's "arg".
    s.Op("Bump", &Holder::Bump);
    s.Op("AddCount", &Holder::AddCount);
  }
  // Records that Start ran, so a test can tell the frame of the load from the first frame after
  // it.
  void Start() override { started = true; }
  void Bump() { ++Count; }
  void AddCount(int n) { Count += n; }
};
KC_TEST_COMPONENT(Holder);

// Entity "a" refers to "#b/Inner" and "#hb" before either appears in the file, so references can
// be resolved only once the later entities are known. The first is an entity id followed by a
// child's name, the second the id of a component. The last entity changes Count on its own copy of
// the prefab.
const char* kGood = R"({
  "entities": [
    {"id": "a", "name": "A", "tag": "Player", "layer": 11, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Holder", "id": "ha", "fields": {
        "Target": "#b/Inner", "Other": "#hb", "Count": 2, "Speed": 2.5, "Label": "hi",
        "Offset": [1, 0, 0], "Tint": "#ff000080", "Numbers": [1, 2, 3], "Spawn": "@prefabs/p.json",
        "OnPress": [{"target": "#b", "call": "Holder.AddCount", "arg": 5}, {"target": "#a", "call": "Holder.Bump"}]}}]},
    {"id": "b", "name": "B", "active": false,
     "components": [{"type": "Holder", "id": "hb"}],
     "children": [{"name": "Inner"}]},
    {"prefab": "@prefabs/p.json", "name": "FromPrefab", "position": [0, 5, 0], "fields": {"Holder": {"Count": 9}}}
  ]
})";

// "#kid" is an id inside the prefab, and must lead to the Kid of the same copy. Count is 1 here so
// that an instance's override can be told from the prefab's value.
const char* kPrefab = R"({"root": {"name": "P", "components": [{"type": "Holder", "fields": {"Count": 1, "Target": "#kid"}}],
  "children": [{"id": "kid", "name": "Kid"}]}})";

struct SceneTest : ::testing::Test {
  // Declared before the world, so it is destroyed after it: the folder object outlives the World
  // that was given its options.
  AssetDir dir{"scenes"};
  std::unique_ptr<World> w;
  void SetUp() override {
    // The position in this list is the build index: Good is 0, Other 1, Bad 2. Bad.json is listed
    // but not written here; tests that need it write their own.
    dir.Write("scenes/build.json", R"({"scenes": ["Good", "Other", "Bad"]})");
    dir.Write("scenes/Good.json", kGood);
    dir.Write("scenes/Other.json", R"({"entities": [{"name": "OtherRoot"}]})");
    dir.Write("prefabs/p.json", kPrefab);
    w = std::make_unique<World>(dir.Options());
  }
};

TEST_F(SceneTest, LoadsEntitiesFieldsReferencesAndPrefabs) {
  ASSERT_TRUE(w->scenes().LoadNow("Good")) << w->scenes().lastError();
  Entity* a = w->Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(a->layer(), 11);
  EXPECT_NEAR(glm::distance(a->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
  EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
  auto* h = a->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  // B is loaded with "active": false, hence the lookup that includes inactive entities.
  Entity* b = w->FindIncludingInactive("B");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(h->Target.get(), b->Find("Inner"));
  EXPECT_EQ(h->Other.get(), b->GetComponent<Holder>());
  EXPECT_EQ(h->Count, 2);
  EXPECT_FLOAT_EQ(h->Speed, 2.5f);
  EXPECT_EQ(h->Label, "hi");
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(h->Tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h->Numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_NE(h->Spawn, nullptr);
  EXPECT_FALSE(h->Spawn->isPlaceholder());

  Entity* fp = w->Find("FromPrefab");
  ASSERT_NE(fp, nullptr);
  // The prefab file says 1 and the instance says 9; the instance wins.
  EXPECT_EQ(fp->GetComponent<Holder>()->Count, 9) << "override on the instance";
  EXPECT_EQ(fp->GetComponent<Holder>()->Target.get(), fp->Find("Kid")) << "the prefab's own ids";
  EXPECT_NEAR(fp->transform().position().y, 5, 1e-6);

  // The event runs its bindings in order, with their fixed arguments.
  h->OnPress.Invoke(*w);
  // The first binding adds 5 to B's default Count of 0. The second bumps A's from 2 to 3. B is
  // inactive, and its operation runs all the same.
  EXPECT_EQ(b->GetComponent<Holder>()->Count, 5);
  EXPECT_EQ(h->Count, 3);

  // The position is in world space even with a parent given. A stands at z = 3 and is turned 90
  // degrees about y, so a local (0, 0, 9) would end up at z = 3, not at the 9 checked below.
  Entity* spawned = w->Instantiate(*h->Spawn, Vec3(0, 0, 9), Quat(1, 0, 0, 0), a);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->name(), "P(Clone)");
  EXPECT_EQ(spawned->parent(), a);
  EXPECT_NEAR(spawned->transform().position().z, 9, 1e-5);
}

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentEntities) {
  ASSERT_TRUE(w->scenes().LoadNow("Good"));
  Entity* keeper = w->CreateEntity("Keeper");
  w->DontDestroyOnLoad(keeper);
  // A reference that turns false when its entity is destroyed; a plain pointer could not be tested
  // after the frame.
  EntityRef a(w->Find("A"));
  // True means only that the request was accepted. The scene is replaced inside the Frame call
  // below.
  ASSERT_TRUE(w->scenes().LoadScene("Other"));
  EXPECT_TRUE(a) << "the old scene lives until the end of the frame";
  w->Frame(0.02f);
  EXPECT_FALSE(a);
  EXPECT_NE(w->Find("OtherRoot"), nullptr);
  EXPECT_EQ(w->Find("Keeper"), keeper);
  EXPECT_EQ(w->scenes().activeScene()->name(), "Other");
  EXPECT_EQ(w->scenes().activeScene()->buildIndex(), 1);

  // The same load by build index: 0 is Good.
  ASSERT_TRUE(w->scenes().LoadScene(0));
  w->Frame(0.02f);
  EXPECT_NE(w->Find("A"), nullptr);
  // Only indices 0 to 2 exist. An unknown index or name is refused by the call itself, with no
  // frame needed.
  EXPECT_FALSE(w->scenes().LoadScene(7));
  EXPECT_FALSE(w->scenes().LoadScene("Nowhere"));

  // Scenes that went leave nothing behind, however many loads there are.
  for (int i = 0; i < 20; ++i) {
    // Alternates between Good and Other, so every round replaces one scene with a different one.
    ASSERT_TRUE(w->scenes().LoadScene(i % 2));
    w->Frame(0.02f);
  }
  EXPECT_EQ(w->scenes().retiredCount(), 0u);
  EXPECT_EQ(w->Find("Keeper"), keeper);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressOverFrames) {
  std::string big = R"({"entities": [)";
  // The comma goes before every entity but the first. The last one is E299, and finding it at the
  // end shows that the whole list was built.
  for (int i = 0; i < 300; ++i) big += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) + R"("})";
  big += "]}";
  // Takes the place of the fixture's short Other.json, which has a single entity and would give
  // little progress to watch.
  dir.Write("scenes/Other.json", big);
  auto op = w->scenes().LoadSceneAsync("Other");
  std::vector<float> seen;
  // The cap turns a load that never finishes into a failed assertion below instead of an endless
  // loop.
  for (int i = 0; i < 100 && !op->isDone; ++i) {
    w->Frame(0.02f);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_GT(seen.size(), 3u) << "spread over several frames";
  // Equal neighbours count as sorted, so progress may stand still for some frames but must never
  // go back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.front(), 0.5f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_NE(w->Find("E299"), nullptr);
}

// Counts the frames its scene lives through.
class Ticker : public Component {
 public:
  int ticks = 0;
  static void Describe(Schema<Ticker>& s) { (void)s; }
  void Update() override { ++ticks; }
};
KC_TEST_COMPONENT(Ticker);

// A scene of `n` prefab instances (each a root with two children and a Holder naming
// another prefab by field), for loads that take many frames.
std::string PrefabCrowd(int n) {
  // With n = 0 the list is empty, which is still a valid scene: the test of replaced loads uses it
  // as its quick second load.
  std::string s = R"({"entities": [)";
  for (int i = 0; i < n; ++i)
    s += std::string(i ? "," : "") + R"({"prefab": "@prefabs/crowd.json", "name": "C)" + std::to_string(i) + R"("})";
  return s + "]}";
}

TEST_F(SceneTest, BackgroundLoadWithPrefabsMovesItsProgressOverManyFrames) {
  // Names p.json in two ways: as the value of a field, which must load as a Prefab asset, and as a
  // child of B, which must become entities. Both are checked on the last instance.
  dir.Write("prefabs/crowd.json", R"({"root": {"name": "Crowd", "components": [{"type": "Holder", "fields": {"Spawn": "@prefabs/p.json"}}],
    "children": [{"name": "A"}, {"name": "B", "children": [{"prefab": "@prefabs/p.json"}]}]}})");
  dir.Write("scenes/Other.json", PrefabCrowd(600));
  ASSERT_TRUE(w->scenes().LoadNow("Good"));
  auto* ticker = w->Find("A")->AddComponent<Ticker>();
  // Goes false when the old scene is destroyed, so the loop below never reads ticks from a
  // component that is gone.
  Ref<Ticker> alive(ticker);
  auto op = w->scenes().LoadSceneAsync("Other");
  std::vector<float> seen;
  int oldSceneFrames = 0;
  for (int i = 0; i < 200 && !op->isDone; ++i) {
    w->Frame(0.02f);
    seen.push_back(op->progress);
    // Keeps the last count seen while the old scene was alive, for the comparison after the loop.
    if (alive) oldSceneFrames = alive->ticks;
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed) << w->scenes().lastError();
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.front(), 0.0f) << "the first frame only starts the reading";
  // The set drops repeated values, so this counts the different positions of the bar and not the
  // frames.
  EXPECT_GE(std::set<float>(seen.begin(), seen.end()).size(), 6u) << "the bar moves in steps";
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  // The frame that removes the old scene also removes the ticker before its count can be copied,
  // so a swap in the last frame leaves at most size - 1. The bound allows one frame more.
  EXPECT_GE(oldSceneFrames, static_cast<int>(seen.size()) - 2) << "the old scene runs on while the new one is built";
  EXPECT_FALSE(alive);
  Entity* last = w->Find("C599");
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last->Find("B/P"), nullptr) << "a prefab inside a prefab";
  EXPECT_FALSE(last->GetComponent<Holder>()->Spawn->isPlaceholder());
  // Documents read ahead for the load must not stay in the cache once it is over.
  EXPECT_EQ(w->assets().prereadCount(), 0u);
}

TEST_F(SceneTest, ALoadAskedForDuringABackgroundLoadReplacesIt) {
  dir.Write("scenes/Other.json", PrefabCrowd(0));
  dir.Write("scenes/Good.json", kGood);
  auto first = w->scenes().LoadSceneAsync("Good");
  // One frame puts the first load under way without finishing it, so the second request meets a
  // load in progress.
  w->Frame(0.02f);
  auto second = w->scenes().LoadSceneAsync("Other");
  // The dropped operation is closed within the second LoadSceneAsync call; no Frame runs in
  // between.
  EXPECT_TRUE(first->isDone && first->failed) << "nobody waits for a dropped load";
  EXPECT_TRUE(w->log().Contains("the load of scene \"Good\" was replaced by another before it finished"));
  for (int i = 0; i < 10 && !second->isDone; ++i) w->Frame(0.02f);
  EXPECT_TRUE(second->isDone && !second->failed);
  EXPECT_EQ(w->scenes().activeScene()->name(), "Other");
}

TEST_F(SceneTest, BackgroundLoadOfAWindowedGameNeverWaitsForItsFiles) {
  // A scene file that is a pipe: reading it waits until the test writes it. Frames must go
  // on meanwhile, so the read cannot be on the main thread.
  World::Options o = dir.Options();
  o.headless = false;  // a windowed game (no window is opened here)
  World game(o);
  // The rest of the test depends on this mode, so it stops here if the option did not lead to it.
  ASSERT_FALSE(game.scenes().repeatableLoads());
  ASSERT_TRUE(game.scenes().LoadNow("Good"));
  Ref<Ticker> ticker(game.Find("A")->AddComponent<Ticker>());
  int ticksWhileReading = 0;
  const std::string fifo = dir.root() + "/scenes/Other.json";
  // mkfifo fails when the path already exists, and the fixture has put an ordinary Other.json
  // there.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Shared by both threads, hence atomic. In framesWhenWritten, -1 means that the writer has not
  // begun to write.
  std::atomic<int> frames{0};
  std::atomic<int> framesWhenWritten{-1};
  // The writer waits for ten frames, but no longer than about 500 x 10 ms = 5 s. If the main
  // thread were stuck reading the pipe, frames would stay at 0; the writer would then give up
  // waiting and write, and the test would fail on the count instead of hanging.
  std::thread writer([&] {
    for (int i = 0; i < 500 && frames.load() < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Stored before the pipe is opened, so the count cannot include frames run after the text
    // became available.
    framesWhenWritten = frames.load();
    // The temporary stream closes at the end of this statement, which gives the reader its end of
    // file.
    std::ofstream(fifo) << R"({"entities": [{"name": "OtherRoot"}]})";
  });
  auto op = game.scenes().LoadSceneAsync("Other");
  float progressWhileReading = 0;
  // A time limit and not a frame count, since the load now depends on another thread and on real
  // time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!op->isDone && std::chrono::steady_clock::now() < deadline) {
    game.Frame(0.02f);
    // Samples are taken only until the writer starts, so both values describe the time when the
    // file could not yet be read.
    if (framesWhenWritten.load() < 0) {
      progressWhileReading = op->progress;
      if (ticker) ticksWhileReading = ticker->ticks;
    }
    // Counted after Frame returns, so the writer waits for finished frames only.
    frames.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // a frame takes some time
  }
  // The writer uses locals of this test by reference, so it must end before they do. A failing
  // ASSERT returns from the test, and destroying a thread that was not joined ends the process; so
  // between the thread's start and this line there must be no ASSERT.
  writer.join();
  EXPECT_GE(framesWhenWritten.load(), 10) << "frames ran while the file was being read";
  // One less than the ten frames waited for, which leaves room for a frame in which the ticker was
  // not updated.
  EXPECT_GE(ticksWhileReading, 9) << "the old scene kept running";
  EXPECT_LT(progressWhileReading, 0.1f);
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed) << game.scenes().lastError();
  EXPECT_NE(game.Find("OtherRoot"), nullptr);
}

TEST_F(SceneTest, StartRunsOnTheFirstFrameAfterTheLoad) {
  ASSERT_TRUE(w->scenes().LoadScene("Good"));
  w->Frame(0.02f);  // the load happens at the end of this frame
  auto* h = w->Find("A")->GetComponent<Holder>();
  // The entities exist by now, but Start has to wait for the next frame.
  EXPECT_FALSE(h->started);
  w->Frame(0.02f);
  EXPECT_TRUE(h->started);
}

struct BadCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string file;     // the scene file's text
  const char* message;  // must appear in the error
  // Empty by default, so a case that needs only the scene file can leave it out.
  std::vector<std::pair<std::string, std::string>> prefabs = {};  // more files it uses
};

// Bytes the process holds in memory (resident), to see that a refused file costs little.
size_t ResidentBytes() {
  // The first two numbers in statm are the total and the resident size, both in pages, hence the
  // multiplication by the page size. If the file cannot be read, both stay 0.
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Files made to break a loader: nesting past any stack, prefab copies past any memory, more
// entities than a load may make, numbers past what physics and rendering take.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  // Reserves the final length at once, since the text can have 100000 levels. It is built with
  // loops, so making it needs no deep stack: Nested(3, "[", "1", "]") gives [[[1]]].
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Each level opens an entity and its "children" array, and "]}" closes both. DeepChildren(2) is A,
// inside it another A, and inside that Leaf.
std::string DeepChildren(int depth) {
  return R"({"entities": [)" + Nested(depth, R"({"name": "A", "children": [)", R"({"name": "Leaf"})", "]}") + "]}";
}

std::string ManyEntities(int n) {
  std::string s = R"({"entities": [)";
  for (int i = 0; i < n; ++i) s += i ? R"(, {"name": "E"})" : R"({"name": "E"})";
  return s + "]}";
}

// Prefab files that each hold `copies` copies of the next: copies^levels entities.
std::vector<std::pair<std::string, std::string>> PrefabTower(int levels, int copies) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < levels; ++i) {
    std::string kids;
    // The last file gets no children, which ends the tower. With 10 levels of 10 copies, tower9
    // makes 1 entity, tower8 makes 11, tower7 makes 111, and tower0 would make 1,111,111,111 from
    // ten short files.
    for (int k = 0; k < copies && i + 1 < levels; ++k)
      kids += std::string(k ? ", " : "") + R"({"prefab": "@prefabs/tower)" + std::to_string(i + 1) + R"(.json"})";
    files.push_back({"prefabs/tower" + std::to_string(i) + ".json", R"({"root": {"name": "T", "children": [)" + kids + "]}}"});
  }
  return files;
}

// Prefab files that each nest `depth` entities and then the next file.
std::vector<std::pair<std::string, std::string>> PrefabChain(int files, int depth) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < files; ++i) {
    // Every file but the last leads on to the next one; the last ends in a plain entity.
    // PrefabChain(3, 100) is therefore 301 entities deep.
    const std::string next = i + 1 < files ? R"({"prefab": "@prefabs/chain)" + std::to_string(i + 1) + R"(.json"})"
                                           : R"({"name": "End"})";
    // A file with depth 100 has only 202 levels of JSON: the outer object, two for each entity,
    // and the innermost object. It stays under the limit of 256 by itself, so depth has to be
    // counted across prefabs to refuse the chain.
    out.push_back({"prefabs/chain" + std::to_string(i) + ".json",
                   R"({"root": )" + Nested(depth, R"({"name": "C", "children": [)", next, "]}") + "}"});
  }
  return out;
}

// Joins the fixture's project files with one BadCase per run, so every case starts from a new
// World and folder.
class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, OneClearErrorAndTheOldSceneStays) {
  // This is the old scene. Its single root, OtherRoot, must still be the only root after each
  // failed load.
  ASSERT_TRUE(w->scenes().LoadNow("Other"));
  dir.Write("scenes/Bad.json", GetParam().file);
  for (const auto& [path, text] : GetParam().prefabs) dir.Write(path, text);
  // Taken after the files are written, so the difference below is about the load and not about
  // preparing it.
  const size_t before = ResidentBytes();
  EXPECT_FALSE(w->scenes().LoadNow("Bad"));
  EXPECT_LT(ResidentBytes(), before + (size_t{256} << 20)) << "a refused file costs little memory";
  // The message is only a part of the error, so a case can leave out the text around it.
  EXPECT_NE(w->scenes().lastError().find(GetParam().message), std::string::npos) << w->scenes().lastError();
  // The scene file is named even when the cause lies in a prefab it uses, as in the tower and
  // chain cases.
  EXPECT_NE(w->scenes().lastError().find("scenes/Bad.json"), std::string::npos);
  EXPECT_NE(w->Find("OtherRoot"), nullptr);
  EXPECT_EQ(w->RootEntities().size(), 1u) << "nothing of the broken file is left behind";
  // The same through a frame-end load.
  ASSERT_TRUE(w->scenes().LoadScene("Bad"));
  w->Frame(0.02f);
  EXPECT_NE(w->Find("OtherRoot"), nullptr);
  // And through a background load: it ends failed, and the old scene stays.
  auto op = w->scenes().LoadSceneAsync("Bad");
  // Twenty frames must be enough for every case, including the files with the most entities and
  // the deepest nesting.
  for (int i = 0; i < 20 && !op->isDone; ++i) w->Frame(0.02f);
  EXPECT_TRUE(op->isDone && op->failed);
  EXPECT_NE(w->scenes().lastError().find(GetParam().message), std::string::npos) << w->scenes().lastError();
  EXPECT_NE(w->Find("OtherRoot"), nullptr);
  EXPECT_EQ(w->RootEntities().size(), 1u);
  EXPECT_EQ(w->assets().prereadCount(), 0u) << "files read ahead are let go";
}

// The cases go from broken syntax through wrong names, types and references to files past a limit.
// For the limits the numbers are clearly beyond: 150000 entities against 100000, 50000 levels
// against 256, and 1e39 against a largest float of about 3.4e38. The last argument names each test
// after its case, as in Files/BadSceneTest.OneClearErrorAndTheOldSceneStays/NotJson.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadCase{"NotJson", "{\"entities\": [", "not valid JSON"},
        BadCase{"NoEntities", "{\"things\": []}", "a scene file is"},
        BadCase{"UnknownType", R"({"entities": [{"name": "Car", "components": [{"type": "Warp"}]}]})",
                "entity \"Car\": field \"components[0]\": unknown component type \"Warp\""},
        BadCase{"UnknownField",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Cuont": 1}}]}]})",
                "entity \"Car\": field \"Cuont\": unknown field of Holder"},
        BadCase{"WrongType",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Count": "two"}}]}]})",
                "field \"Count\": expected an int"},
        BadCase{"Dangling",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Target": "#nope"}}]}]})",
                "field \"Target\": dangling reference"},
        BadCase{"WrongComponentKind",
                R"({"entities": [{"id": "x", "name": "X"}, {"name": "Car", "components": [{"type": "Holder", "fields": {"Other": "#x"}}]}]})",
                "no component of the field's type"},
        BadCase{"IntGivenABool",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Count": true}}]}]})",
                "field \"Count\": expected an int"},
        BadCase{"FloatBeyondRange",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Speed": 1e39}}]}]})",
                "out of the float range"},
        BadCase{"ActiveGivenANumber", R"({"entities": [{"name": "Car", "active": 1}]})", "expected true or false"},
        BadCase{"UnknownTag", R"({"entities": [{"name": "Car", "tag": "Plaeyr"}]})", "unknown tag \"Plaeyr\""},
        BadCase{"UnknownLayer", R"({"entities": [{"name": "Car", "layer": 40}]})", "unknown layer"},
        BadCase{"DuplicateId", R"({"entities": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})", "used twice"},
        BadCase{"MissingPrefab", R"({"entities": [{"prefab": "@prefabs/none.json"}]})", "missing or broken"},
        BadCase{"PrefabEscapes", R"({"entities": [{"prefab": "@../../etc/passwd"}]})", "missing or broken"},
        BadCase{"BadEventTarget",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"OnPress": [{"target": "#zz", "call": "Holder.Bump"}]}}]}]})",
                "dangling reference"},
        BadCase{"BadEventOperation",
                R"({"entities": [{"id": "c", "name": "Car", "components": [{"type": "Holder", "fields": {"OnPress": [{"target": "#c", "call": "Holder.Fly"}]}}]}]})",
                "Holder has no operation \"Fly\""},
        BadCase{"UnknownEntityKey", R"({"entities": [{"name": "Car", "postion": [0, 0, 0]}]})", "unknown entity key"},
        BadCase{"ChildrenNested50000Deep", DeepChildren(50000), "nests deeper than 256 levels"},
        BadCase{"FieldValueNested100000Deep",
                R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Speed": )" +
                    Nested(100000, "[", "1", "]") + "}}]}]}",
                "nests deeper than 256 levels"},
        BadCase{"MoreEntitiesThanALoadMakes", ManyEntities(150000), "a load makes at most 100000"},
        BadCase{"PrefabCopiesPastTheBudget", R"({"entities": [{"prefab": "@prefabs/tower0.json"}]})",
                "makes more than 100000 entities with its prefabs' copies", PrefabTower(10, 10)},
        BadCase{"PrefabsNestedPastTheDepthLimit", R"({"entities": [{"prefab": "@prefabs/chain0.json"}]})",
                "more than 256 deep", PrefabChain(3, 100)},
        BadCase{"ScalePastTheLimit", R"({"entities": [{"name": "Car", "scale": [1e30, 1, 1]}]})", "beyond the scale"},
        BadCase{"PositionPastTheLimit", R"({"entities": [{"name": "Car", "position": [0, -1e20, 0]}]})",
                "from the origin"}),
    [](const auto& info) { return std::string(info.param.name); });

// A spawner instantiating a prefab whose copies go past the budget gets nothing, and the
// log names the file; a prefab under the budget still comes.
TEST_F(SceneTest, InstantiatingAPrefabPastTheEntityBudgetMakesNothing) {
  for (const auto& [path, text] : PrefabTower(10, 10)) dir.Write(path, text);
  // The count before the refused call; it must be the same afterwards, so no partly built copy may
  // remain.
  const size_t entities = w->RootEntities().size();
  EXPECT_EQ(w->Instantiate("prefabs/tower0.json", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(w->log().Contains("prefabs/tower0.json: makes more than 100000 entities"));
  EXPECT_EQ(w->RootEntities().size(), entities);
  EXPECT_NE(w->Instantiate("prefabs/tower8.json", Vec3(0), Quat(1, 0, 0, 0)), nullptr);  // 11 entities
}

TEST_F(SceneTest, PrefabThatContainsItselfIsACycle) {
  // The error has to name the cycle. Without a check of its own, such a file would only be stopped
  // by the limit on depth or on entities, with a message that hides the cause.
  dir.Write("prefabs/loop.json", R"({"root": {"name": "L", "children": [{"prefab": "@prefabs/loop.json"}]}})");
  dir.Write("scenes/Bad.json", R"({"entities": [{"prefab": "@prefabs/loop.json"}]})");
  EXPECT_FALSE(w->scenes().LoadNow("Bad"));
  EXPECT_NE(w->scenes().lastError().find("contains itself"), std::string::npos) << w->scenes().lastError();
}

TEST_F(SceneTest, MissingAssetIsAPlaceholderNotAFailure) {
  // Here the missing prefab is the value of a field, which the load survives. An entity that is
  // itself an instance of a missing prefab makes the load fail, as in the MissingPrefab case.
  dir.Write("scenes/Bad.json",
            R"({"entities": [{"name": "Car", "components": [{"type": "Holder", "fields": {"Spawn": "@prefabs/gone.json"}}]}]})");
  ASSERT_TRUE(w->scenes().LoadNow("Bad"));
  auto* h = w->Find("Car")->GetComponent<Holder>();
  ASSERT_NE(h->Spawn, nullptr);
  EXPECT_TRUE(h->Spawn->isPlaceholder());
  EXPECT_TRUE(w->log().Contains("asset \"prefabs/gone.json\" (Prefab) is missing; using a placeholder"));
  EXPECT_EQ(w->Instantiate(*h->Spawn), nullptr) << "an empty prefab instantiates nothing";
}

TEST(Settings, LayersAndTagsFromTheProjectFile) {
  AssetDir dir("settings");
  // Layer numbers are strings here because JSON keys have to be, and are used as indices into
  // layers afterwards.
  dir.Write("settings/project.json", R"({"layers": {"11": "Car", "20": "CarParts"}, "tags": ["Trailer"]})");
  World w(dir.Options());
  EXPECT_EQ(w.settings().LayerFromName("Car"), 11);
  EXPECT_EQ(w.settings().layers[20], "CarParts");
  EXPECT_TRUE(w.settings().HasTag("Trailer"));
  // Player is not in the file's list, so the project's tags add to the ones already there and do
  // not replace them.
  EXPECT_TRUE(w.settings().HasTag("Player"));
  EXPECT_FALSE(w.settings().HasTag("Nope"));
}

TEST(Worlds, TwoWorldsSideBySideShareNothing) {
  // Both worlds get an entity of the same name, so a shared lookup table would show up as the
  // wrong pointer.
  World a, b;
  Entity* ea = a.CreateEntity("Car");
  b.CreateEntity("Car");
  EXPECT_EQ(a.Find("Car"), ea);
  EXPECT_NE(b.Find("Car"), ea);
  a.log().Info("only in a");
  EXPECT_FALSE(b.log().Contains("only in a"));
  EntityRef r(ea);
  // The reference knows which world its entity belongs to, so no world has to be passed along with
  // it.
  EXPECT_EQ(r.worldPtr(), &a);
}

}  // namespace
}  // namespace kc::test
