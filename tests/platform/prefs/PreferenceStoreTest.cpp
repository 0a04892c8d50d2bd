/*
 * Exercises a key-value store of ints, floats and strings kept in an SQLite file. Tests write
 * through one PreferenceStore and then look either through another store opened on the same folder
 * or through a DiskView, whose own connection sees only what was committed. Inner blocks close the
 * first store, which writes out its pending changes, before the file is read again. Timing tests
 * pass made-up clock values to Tick, and most call WaitForWriter before reading the disk because
 * the writing happens in the background.
 */
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/prefs/Prefs.h"

namespace kc::test {
namespace {

using Type = PreferenceStore::Type;

// One stored value of any type, for tables of cases.
struct Entry {
  std::string key;
  Type type;
  int i = 0;
  float f = 0.0f;
  std::string s;
};

// Only the field that matches e.type is read. An entry of type None stores nothing.
void Put(PreferenceStore& store, const Entry& e) {
  switch (e.type) {
    case Type::Int: store.SetInt(e.key, e.i); break;
    case Type::Float: store.SetFloat(e.key, e.f); break;
    case Type::String: store.SetString(e.key, e.s); break;
    case Type::None: break;
  }
}

// Floats compare by bits so that -0, NaN and denormals must survive exactly.
void ExpectHolds(const PreferenceStore& store, const Entry& e) {
  SCOPED_TRACE("key: " + e.key);
  // A wrong type ends this helper only, not the calling test, so the caller's loop still goes on
  // to the next entry.
  ASSERT_EQ(store.TypeOf(e.key), e.type);
  EXPECT_TRUE(store.HasKey(e.key));
  switch (e.type) {
    // The defaults passed here and below (-12345, -1.0f, "default") do not occur in AwkwardValues,
    // so a lost value cannot pass as a stored one.
    case Type::Int: EXPECT_EQ(store.GetInt(e.key, -12345), e.i); break;
    case Type::Float:
      EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(e.key, -1.0f)),
                std::bit_cast<uint32_t>(e.f));
      break;
    case Type::String: EXPECT_EQ(store.GetString(e.key, "default"), e.s); break;
    case Type::None: break;
  }
}

// String rows fill i and f with 0 just to reach s by position. Keys must stay distinct, because
// the test compares the store's size with the number of rows.
std::vector<Entry> AwkwardValues() {
  // The explicit length keeps all three bytes. Built from the literal alone, the string would stop
  // at the NUL and hold just "a".
  std::string withNul("a\0b", 3);
  return {
      {"Money", Type::Int, 50000},
      {"IntMin", Type::Int, INT_MIN},
      {"IntMax", Type::Int, INT_MAX},
      {"Zero", Type::Int, 0},
      {"12RedMat", Type::Float, 0, 0.25f},
      {"NegZero", Type::Float, 0, -0.0f},
      {"Denormal", Type::Float, 0, std::numeric_limits<float>::denorm_min()},
      {"FloatMax", Type::Float, 0, std::numeric_limits<float>::max()},
      {"Inf", Type::Float, 0, -std::numeric_limits<float>::infinity()},
      {"NaN", Type::Float, 0, std::numeric_limits<float>::quiet_NaN()},
      {"Third", Type::Float, 0, 1.0f / 3.0f},
      {"Plate_Text12", Type::String, 0, 0, "KRVT"},
      {"EmptyText", Type::String, 0, 0, ""},
      {"Utf8", Type::String, 0, 0, "\xC5\xBDlt\xC3\xBD \xF0\x9F\x9A\x97"},
      {"WithNul", Type::String, 0, 0, withNul},
      {"Long", Type::String, 0, 0, std::string(100000, 'x')},
      {"", Type::Int, 7},  // the empty key is a key like any other
  };
}

TEST_F(PrefsTest, AbsentKeysGiveTheCallersDefault) {
  PreferenceStore store(Opts());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.GetInt("Money", 50000), 50000);
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetFloat("12GlossMat", 0.95f), 0.95f);
  EXPECT_EQ(store.GetString("Plate_Text12", "KRVT"), "KRVT");
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(store.TypeOf("Money"), Type::None);
  // Reading with a default must not store that default, so the reads above leave the store empty.
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.path(), DbPath());
}

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveInMemoryAndAcrossReopen) {
  std::vector<Entry> entries = AwkwardValues();
  {
    // Nothing here calls Save or Tick, so the values reach the file only because the store closes
    // at the end of the block.
    PreferenceStore store(Opts());
    for (const Entry& e : entries) Put(store, e);
    EXPECT_EQ(store.size(), entries.size());
    for (const Entry& e : entries) ExpectHolds(store, e);
  }
  PreferenceStore reopened(Opts());
  EXPECT_EQ(reopened.size(), entries.size());
  for (const Entry& e : entries) ExpectHolds(reopened, e);
  // Both stores log to log_, so even the NaN and the empty key must pass without a message.
  EXPECT_TRUE(log_.Lines().empty());
}

// The same five is stored as int, float and text, so any conversion between types would show up as
// a 5 where the default is due.
TEST_F(PrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
  PreferenceStore store(Opts());
  store.SetInt("i", 5);
  store.SetFloat("f", 5.0f);
  store.SetString("s", "5");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  for (const Case& c : {Case{"i", 5, -1.0f, "dflt"}, Case{"f", -1, 5.0f, "dflt"},
                        Case{"s", -1, -1.0f, "5"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString);
  }
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheKeyOnDiskToo) {
  {
    PreferenceStore store(Opts());
    store.SetString("k", "text");
    // Saving first puts a text row for "k" on disk. The float and the int that follow replace each
    // other in memory, and closing must leave a single int row.
    ASSERT_TRUE(store.Save());
    store.SetFloat("k", 2.5f);
    store.SetInt("k", 3);
    EXPECT_EQ(store.TypeOf("k"), Type::Int);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.size(), 1u);
  }
  PreferenceStore reopened(Opts());
  EXPECT_EQ(reopened.TypeOf("k"), Type::Int);
  EXPECT_EQ(reopened.GetInt("k"), 3);
}

TEST_F(PrefsTest, KeysAndTextsThatLookLikeSqlAreStoredVerbatim) {
  const std::vector<std::string> hostile = {
      "'",
      "\"",
      "Robert'); DROP TABLE prefs;--",
      "x' OR '1'='1",
      "?1",
      ":key",
      "%s%n",
      "line\nbreak",
      "a;b",
  };
  {
    PreferenceStore store(Opts());
    // Each text serves as the key and as the start of the value, so both are checked for being
    // taken as data and not as SQL.
    for (const std::string& text : hostile) store.SetString(text, text + "'; DELETE FROM prefs;");
    ASSERT_TRUE(store.Save());
  }
  DiskView disk(DbPath());
  // Count returns -1 when its query cannot be prepared, so a dropped table would fail here as well
  // as a missing row.
  EXPECT_EQ(disk.Count(), static_cast<long long>(hostile.size()));
  PreferenceStore reopened(Opts());
  ASSERT_EQ(reopened.size(), hostile.size());
  for (const std::string& text : hostile) {
    EXPECT_EQ(reopened.GetString(text), text + "'; DELETE FROM prefs;") << text;
  }
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreAndTheFile) {
  {
    PreferenceStore store(Opts());
    // Values start at 1, so k3 holds 4 and the -1 read back later can only be the default. With
    // the text below, 51 rows are saved.
    for (int n = 0; n < 50; ++n) store.SetInt("k" + std::to_string(n), n + 1);
    store.SetString("Plate_Text0", "ABC");
    ASSERT_TRUE(store.Save());
    // Lives in memory only when DeleteAll runs. If its pending write were kept, the file would
    // hold two rows after the next Save instead of one.
    store.SetFloat("unsaved", 1.0f);

    store.DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.GetInt("k3", -1), -1);
    EXPECT_EQ(store.GetString("Plate_Text0", "KRVT"), "KRVT");
    EXPECT_FALSE(store.HasKey("unsaved"));
    // The disk keeps the old values until the next flush.
    EXPECT_EQ(DiskView(DbPath()).Count(), 51);

    store.SetInt("after", 9);  // a change after the delete-all must survive it
    ASSERT_TRUE(store.Save());
    DiskView disk(DbPath());
    EXPECT_EQ(disk.Count(), 1);
    EXPECT_EQ(disk.Value("after"), "9");
  }
  PreferenceStore reopened(Opts());
  EXPECT_EQ(reopened.size(), 1u);
  EXPECT_EQ(reopened.GetInt("k3", -1), -1);
  EXPECT_EQ(reopened.GetInt("after"), 9);
}

TEST_F(PrefsTest, DeleteAllReachesTheFileWhenTheStoreCloses) {
  {
    PreferenceStore store(Opts());
    store.SetInt("Money", 10);
    ASSERT_TRUE(store.Save());
    // No set or Save follows, so the deletion by itself must count as a change that closing writes
    // out.
    store.DeleteAll();
  }
  EXPECT_EQ(DiskView(DbPath()).Count(), 0);
}

TEST_F(PrefsTest, DeleteKeyRemovesOneKey) {
  {
    PreferenceStore store(Opts());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.DeleteKey("b");
    store.SetInt("b", 20);  // deleted then set again before the flush
    // Deleting an absent key changes nothing: b and c remain, which gives the size of 2 below.
    store.DeleteKey("missing");
    EXPECT_EQ(store.size(), 2u);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
  }
  PreferenceStore reopened(Opts());
  EXPECT_EQ(reopened.size(), 2u);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_EQ(reopened.GetInt("b"), 20);
  EXPECT_EQ(reopened.GetInt("c"), 3);
}

// The frame loop's clock is passed in, so the flush moment can be checked exactly.
TEST_F(PrefsTest, TickFlushesOnlyAfterTheIntervalSinceTheFirstChange) {
  PreferenceStore store(Opts(2.0));
  DiskView disk(DbPath());
  store.Tick(10.0);
  store.Tick(10.5);
  EXPECT_EQ(store.flushCount(), 0u) << "nothing changed, nothing to write";

  store.SetInt("Money", 1);  // changed during the frame after 10.5
  store.Tick(11.0);
  store.SetInt("Money", 2);  // a later change must not postpone the flush
  store.Tick(12.4);
  // Lets a flush that started too early finish, so that the two checks below would catch it.
  store.WaitForWriter();
  EXPECT_EQ(disk.Value("Money"), std::nullopt);
  EXPECT_EQ(store.flushCount(), 0u);

  // The change came after the tick at 10.5, so the wait runs from there: 10.5 + 2.0 = 12.5.
  // Counted from the second change, after 11.0, it would end at 13.0.
  store.Tick(12.5);
  store.WaitForWriter();
  EXPECT_EQ(disk.Value("Money"), "2");
  EXPECT_EQ(store.flushCount(), 1u);

  store.Tick(20.0);
  store.WaitForWriter();
  EXPECT_EQ(store.flushCount(), 1u) << "a flush with nothing new is not started";

  // The last tick was at 20.0, so this change is due at 22.0 and the tick at 21.9 must still leave
  // "2" on disk.
  store.SetInt("Money", 3);
  store.Tick(21.9);
  store.WaitForWriter();
  EXPECT_EQ(disk.Value("Money"), "2");
  store.Tick(22.0);
  store.WaitForWriter();
  EXPECT_EQ(disk.Value("Money"), "3");
}

TEST_F(PrefsTest, ChangesBeforeTheFirstTickAreTimedFromThatTick) {
  PreferenceStore store(Opts(2.0));
  store.SetInt("early", 1);
  // No clock value was known when the key was set, so the two seconds start here and end at 102.0.
  // Counting from zero would flush on this very tick.
  store.Tick(100.0);
  store.Tick(101.9);
  store.WaitForWriter();
  EXPECT_EQ(store.flushCount(), 0u);
  store.Tick(102.0);
  store.WaitForWriter();
  EXPECT_EQ(DiskView(DbPath()).Value("early"), "1");
}

TEST_F(PrefsTest, FlushAsyncWritesWithoutWaitingAndSaveWaits) {
  // With a 1000 second interval and no ticks, only the explicit calls below can start a write.
  PreferenceStore store(Opts(1000.0));
  DiskView disk(DbPath());
  store.SetInt("a", 1);
  store.FlushAsync();
  store.SetInt("b", 2);  // after the flush started: stays pending
  store.WaitForWriter();
  EXPECT_EQ(disk.Value("a"), "1");
  EXPECT_EQ(disk.Value("b"), std::nullopt);
  // Save returns after the write is done, so the disk can be read next without WaitForWriter.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(disk.Value("b"), "2");
}

TEST_F(PrefsTest, StoresOnTheSameFolderSeeEachOthersSavedValues) {
  // Held by pointer so that it can be closed in mid-test while the second store stays open.
  auto first = std::make_unique<PreferenceStore>(Opts());
  first->SetInt("CarSelected", 4);
  first->SetFloat("4CarTraveledDistance", 1234.5f);
  ASSERT_TRUE(first->Save());
  PreferenceStore second(Opts());  // the first is still open, as in two Worlds side by side
  EXPECT_EQ(second.GetInt("CarSelected"), 4);
  EXPECT_EQ(second.GetFloat("4CarTraveledDistance"), 1234.5f);
  first.reset();
  second.SetInt("CarSelected", 5);
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(PreferenceStore(Opts()).GetInt("CarSelected"), 5);
}

TEST_F(PrefsTest, ManyDirtyKeysGoInOneFlush) {
  {
    PreferenceStore store(Opts());
    for (int n = 0; n < 5000; ++n) store.SetInt("k" + std::to_string(n), n);
    // Rewrites the even keys while their first values are still pending: k4 goes from 4 to -4 and
    // k5 stays 5. The single flush must carry the latest value of each key.
    for (int n = 0; n < 5000; n += 2) store.SetInt("k" + std::to_string(n), -n);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.flushCount(), 1u);
  }
  PreferenceStore reopened(Opts());
  ASSERT_EQ(reopened.size(), 5000u);
  for (int n = 0; n < 5000; ++n) {
    // A missing key would read as 1, which is right for k1 alone, and the size check above covers
    // that case.
    ASSERT_EQ(reopened.GetInt("k" + std::to_string(n), 1), n % 2 ? n : -n) << n;
  }
}

TEST(DefaultSaveFolder, FollowsXdgDataHomeThenHome) {
  struct Env {
    const char* name;
    std::string saved;
    bool had;
  };
  // setenv changes the whole process, so both variables are remembered and put back for later
  // tests. The had flag tells an unset variable from an empty one.
  Env xdg{"XDG_DATA_HOME", "", std::getenv("XDG_DATA_HOME") != nullptr};
  Env home{"HOME", "", std::getenv("HOME") != nullptr};
  // Copied into a string before any setenv call, since the pointer from getenv may not stay valid
  // after one. The flag guards against building a string from null.
  if (xdg.had) xdg.saved = std::getenv("XDG_DATA_HOME");
  if (home.had) home.saved = std::getenv("HOME");

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DefaultSaveFolder(), "/data/xdg/kitcar");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // relative values are ignored
  EXPECT_EQ(DefaultSaveFolder(), "/home/player/.local/share/kitcar");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultSaveFolder(), "/home/player/.local/share/kitcar");

  // The checks above are EXPECTs, which carry on after a failure, so this restore is still
  // reached.
  for (const Env& e : {xdg, home}) {
    if (e.had) {
      setenv(e.name, e.saved.c_str(), 1);
    } else {
      unsetenv(e.name);
    }
  }
}

}  // namespace
}  // namespace kc::test

namespace kc::test {
namespace {

// How the World's store runs: a frame's changes go to the writer at the frame's end and are
// on disk when the next frame ends, in one transaction per frame.
TEST_F(PrefsTest, FlushByNextTickPutsAFramesChangesOnDiskByTheEndOfTheNextFrame) {
  PreferenceStore::Options o = Opts(0.0);
  o.flushByNextTick = true;
  PreferenceStore store(o);
  DiskView disk(DbPath());
  store.Tick(1.0);
  // Later counts are compared with this one, so a flush made by the first tick would not upset
  // them.
  const uint64_t idle = store.flushCount();

  store.SetInt("Money", 48500);  // a purchase during a frame
  store.SetInt("3CarUnlocked", 1);
  store.Tick(1.016);  // that frame ends: handed over
  store.Tick(1.033);  // the next frame ends: written, without anyone waiting for it
  EXPECT_EQ(disk.Value("Money"), "48500");
  EXPECT_EQ(disk.Value("3CarUnlocked"), "1");
  EXPECT_EQ(store.flushCount(), idle + 1) << "one transaction for the frame's two changes";

  store.Tick(1.05);
  store.Tick(1.066);
  EXPECT_EQ(store.flushCount(), idle + 1) << "frames without changes write nothing";
}

}  // namespace
}  // namespace kc::test

namespace kc::test {
namespace {

// The game's own store: a change made during a frame is on disk when the next frame ends,
// with no save asked for (a kill then loses nothing).
TEST_F(PrefsTest, TheWorldsStoreHasAFramesChangesOnDiskWhenTheNextFrameEnds) {
  World::Options wo;
  // DbPath() points into folder_, so the World must save there for the DiskView to open its file.
  wo.dataDir = folder_;
  World w(wo);
  Prefs(w).SetInt("Money", 38000);
  w.Frame(1.0f / 60);
  w.Frame(1.0f / 60);
  // The World is still open here, so the value cannot have come from a flush at closing.
  DiskView disk(DbPath());
  EXPECT_EQ(disk.Value("Money"), "38000");
}

}  // namespace
}  // namespace kc::test
