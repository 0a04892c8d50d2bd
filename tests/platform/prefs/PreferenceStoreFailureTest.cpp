/*
 * Puts a PreferenceStore in front of damaged, locked, read-only and half-written SQLite files and
 * checks that values survive where they can and that no usable file is thrown away. A test
 * typically prepares the folder, opens a store on it, then compares what the store returns with
 * what is on disk, seen through raw bytes, a separate DiskView connection or a second store, and
 * with the lines in the shared log_. Inner scopes matter throughout: leaving one closes the store,
 * which flushes pending changes and releases the file before the next step looks at it. Tests that
 * need another user or a sudden death fork a child and hear from it through a pipe.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PrefsTestSupport.h"

namespace kc::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before a store
// opens the path.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Files in folder whose names start with prefix.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  // Directory order is unspecified. Sorted, a bare name comes before the same name with "-shm",
  // and that before "-wal"; the tests index the result on that basis.
  std::sort(out.begin(), out.end());
  return out;
}

// "prefs.db.damaged-YYYYmmdd-HHMMSS"
bool IsAsideName(const std::string& name) {
  const std::string prefix = "prefs.db.damaged-";
  // The 15 characters are eight date digits, a dash and six time digits.
  if (name.size() != prefix.size() + 15 || name.rfind(prefix, 0) != 0) return false;
  for (size_t n = prefix.size(); n < name.size(); ++n) {
    bool dash = n == prefix.size() + 8;
    // isdigit is undefined for negative values, which a plain char may hold, hence the cast.
    if (dash ? name[n] != '-' : !std::isdigit(static_cast<unsigned char>(name[n]))) return false;
  }
  return true;
}

// The level must match exactly; a more severe line with the same text does not count.
bool LogHas(const Log& log, LogLevel level, const std::string& part) {
  for (const LogLine& line : log.Lines()) {
    if (line.level == level && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Writes a healthy store with a few hundred keys, large enough to span many pages.
void MakeHealthyStore(const PreferenceStore::Options& options) {
  PreferenceStore store(options);
  // 400 values of 200 bytes make at least 80,000 bytes, well past the 24,576 that the "overwritten
  // pages" case requires.
  for (int n = 0; n < 400; ++n) store.SetString("key" + std::to_string(n), std::string(200, 'v'));
  // A failed ASSERT leaves only this helper; the caller carries on.
  ASSERT_TRUE(store.Save());
}

// One way to spoil the store. make runs in a fresh folder and leaves the result at dbPath; the
// options serve those cases that first need a healthy store to ruin.
struct Damage {
  const char* name;
  std::function<void(const std::string& dbPath, const PreferenceStore::Options&)> make;
};

std::vector<Damage> Damages() {
  return {
      {"garbage bytes",
       [](const std::string& p, const PreferenceStore::Options&) {
         std::string bytes;
         // A fixed pattern, the same on each run. It starts with a zero byte, so it cannot pass
         // for an SQLite header.
         for (int n = 0; n < 8192; ++n) bytes.push_back(static_cast<char>((n * 7919) & 0xff));
         WriteBytes(p, bytes);
       }},
      {"plain text", [](const std::string& p,
                        const PreferenceStore::Options&) { WriteBytes(p, "Money=50000\n"); }},
      {"truncated after the header",
       [](const std::string& p, const PreferenceStore::Options& o) {
         MakeHealthyStore(o);
         // 100 bytes is exactly the SQLite file header, so the file still looks like a database
         // but has no content.
         WriteBytes(p, ReadBytes(p).substr(0, 100));
       }},
      {"overwritten pages",
       [](const std::string& p, const PreferenceStore::Options& o) {
         MakeHealthyStore(o);
         std::string bytes = ReadBytes(p);
         // Makes sure the data has reached the main file and that the range overwritten below lies
         // inside it.
         ASSERT_GT(bytes.size(), 4096u * 6);
         // Bytes 8192 to 20479 change while the header stays intact, so looking at the start of
         // the file is not enough to notice the damage.
         for (size_t n = 4096 * 2; n < 4096 * 5; ++n) bytes[n] = static_cast<char>(n * 31);
         WriteBytes(p, bytes);
       }},
      {"another program's database",
       [](const std::string& p, const PreferenceStore::Options&) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A perfectly valid database with a table of the same name but other columns and version
         // number, so only its schema or version can tell it apart.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, score REAL); PRAGMA user_version=7",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a folder in its place",
       [](const std::string& p, const PreferenceStore::Options&) {
         // Creating a subfolder makes the database path itself a folder, and one that is not
         // empty, so it cannot simply be removed like an empty one.
         fs::create_directories(p + "/inside");
       }},
  };
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheGameStartsEmpty) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    // Each case gets its own folder and a cleared log, or files and warnings from the case before
    // would satisfy the checks.
    NewFolder();
    log_.Clear();
    damage.make(DbPath(), Opts());
    bool wasFile = fs::is_regular_file(DbPath());
    std::string damagedBytes = wasFile ? ReadBytes(DbPath()) : "";
    {
      PreferenceStore store(Opts());
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.size(), 0u);
      EXPECT_TRUE(LogHas(log_, LogLevel::Warning, "damaged")) << "a clear warning is logged";
      store.SetInt("Money", 77);
      EXPECT_TRUE(store.Save());
    }
    // The file itself, and its -wal/-shm where SQLite had made them.
    std::vector<std::string> aside = FilesStartingWith(folder_, "prefs.db.damaged-");
    ASSERT_GE(aside.size(), 1u);
    ASSERT_LE(aside.size(), 3u);
    EXPECT_TRUE(IsAsideName(aside[0])) << aside[0];
    // Anything beyond the first name must be that name plus a journal suffix, so the files moved
    // together stay recognisable as one set.
    for (size_t n = 1; n < aside.size(); ++n) {
      EXPECT_TRUE(aside[n] == aside[0] + "-shm" || aside[n] == aside[0] + "-wal") << aside[n];
    }
    EXPECT_TRUE(LogHas(log_, LogLevel::Warning, aside[0])) << "the log names the moved file";
    if (wasFile) {
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
      EXPECT_TRUE(ReadBytes(folder_ + "/" + aside[0]) == damagedBytes) << "moved unchanged";
    }

    PreferenceStore reopened(Opts());
    EXPECT_EQ(reopened.GetInt("Money"), 77);
    // An unchanged count shows that the replacement file was accepted on reopening and not moved
    // aside in its turn.
    EXPECT_EQ(FilesStartingWith(folder_, "prefs.db.damaged-").size(), aside.size());
  }
}

TEST_F(PrefsTest, DamagedFileTakesItsJournalFilesAlong) {
  WriteBytes(DbPath(), std::string(5000, 'z'));
  // SQLite ties a journal to its database by name alone, so these would be taken as belonging to
  // the new prefs.db if they stayed behind.
  WriteBytes(DbPath() + "-wal", "old wal");
  WriteBytes(DbPath() + "-shm", "old shm");
  { PreferenceStore store(Opts()); }
  std::vector<std::string> aside = FilesStartingWith(folder_, "prefs.db.damaged-");
  // SQLite rewrites the -shm index on open; the -wal is what holds data.
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(aside[1], aside[0] + "-shm");
  EXPECT_EQ(aside[2], aside[0] + "-wal");
  EXPECT_EQ(ReadBytes(folder_ + "/" + aside[2]), "old wal");
}

TEST_F(PrefsTest, TwoDamagedFilesInOneSecondGetDistinctNames) {
  // The names carry whole seconds, so both rounds normally ask for the same one. The store closes
  // at the end of each round, and the next round overwrites its fresh file with different broken
  // bytes.
  for (int n = 0; n < 2; ++n) {
    WriteBytes(DbPath(), "broken " + std::to_string(n) + std::string(600, 'q'));
    PreferenceStore store(Opts());
  }
  std::vector<std::string> aside = FilesStartingWith(folder_, "prefs.db.damaged-");
  ASSERT_EQ(aside.size(), 2u);
  // Different contents show that the second move did not replace the first file.
  EXPECT_NE(ReadBytes(folder_ + "/" + aside[0]), ReadBytes(folder_ + "/" + aside[1]));
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedAndTheRestLoads) {
  {
    PreferenceStore store(Opts());
    store.SetInt("good", 1);
    ASSERT_TRUE(store.Save());
  }
  {
    DiskView disk(DbPath());
    // Three rows the store cannot take: an unknown 9 in the middle column, a number beyond 32
    // bits, and text where a number belongs.
    ASSERT_TRUE(disk.Exec("INSERT INTO prefs VALUES('future', 9, 'x');"
                          "INSERT INTO prefs VALUES('huge', 1, 99999999999);"
                          "INSERT INTO prefs VALUES('textint', 1, 'abc')"));
  }
  PreferenceStore store(Opts());
  EXPECT_EQ(store.size(), 1u);
  EXPECT_EQ(store.GetInt("good"), 1);
  // Getting the fallback proves that the row was dropped and not cut to 32 bits, which would have
  // given 1215752191.
  EXPECT_EQ(store.GetInt("huge", -1), -1);
  EXPECT_TRUE(LogHas(log_, LogLevel::Warning, "ignored 3 unreadable entries"));
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.db.damaged-").empty());
}

TEST_F(PrefsTest, UnusableFolderKeepsValuesInMemoryOnly) {
  // A regular file in the middle of the path stops the folder from being created even for root,
  // whom permission bits would not stop.
  WriteBytes(folder_ + "/blocker", "a file where the save folder should be");
  PreferenceStore::Options options = Opts();
  options.folder = folder_ + "/blocker/kitcar";
  PreferenceStore store(options);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(LogHas(log_, LogLevel::Error, "kept in memory"));
  store.SetInt("Money", 5);
  store.SetString("Plate_Text0", "MEM");
  EXPECT_EQ(store.GetInt("Money"), 5);
  EXPECT_FALSE(store.Save());
  // Goes through the remaining ways to flush, by clock and in the background, to show that without
  // a file they neither hang nor lose the cached values.
  store.Tick(0.0);
  store.Tick(100.0);
  store.FlushAsync();
  store.WaitForWriter();
  EXPECT_EQ(store.GetString("Plate_Text0"), "MEM") << "the cache outlives failed saves";
  store.DeleteAll();
  EXPECT_EQ(store.size(), 0u);
}

// Runs body without the right to write into the test's folders: directly when not root,
// else in a child process that has become the "nobody" user. Returns body's complaints.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  // Root ignores permission bits, so a read-only folder means nothing until the process gives up
  // root. The body returns text because test failures recorded in a forked child would never reach
  // the parent.
  if (geteuid() != 0) return body();
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The group has to go first: once the user id is dropped, the process may no longer change its
    // group.
    std::string out = setgid(65534) == 0 && setuid(65534) == 0 ? body() : "cannot drop root";
    if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
    // _exit skips destructors and exit handlers, so the child does not tear down the fixture or
    // the test program it shares with the parent.
    _exit(0);
  }
  // While the parent holds its own copy of the write end, read would never report the end of the
  // data and the loop below would hang.
  close(fds[1]);
  std::string out;
  char buffer[256];
  // Reads to the end before waiting, so a long message cannot fill the pipe and leave the child
  // blocked.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A crash or failed write also lands in the text, so an empty result really means that the body
  // ran and had no complaint.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " child failed";
  return out;
}

void MakeReadOnly(const std::string& folder) {
  // Others may enter and read; only the owner (root, when the test runs as root) may write.
  fs::permissions(folder, geteuid() == 0 ? fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec
                                         : fs::perms::owner_read | fs::perms::owner_exec);
}

TEST_F(PrefsTest, ReadOnlyEmptyFolderKeepsValuesInMemoryOnly) {
  MakeReadOnly(folder_);
  std::string complaints = RunUnprivileged([&] {
    std::string out;
    PreferenceStore store(Opts());
    if (store.persistent()) out += "persistent; ";
    if (!LogHas(log_, LogLevel::Error, "kept in memory")) out += "no log line; ";
    store.SetInt("Money", 5);
    if (store.GetInt("Money") != 5) out += "value lost; ";
    if (store.Save()) out += "saved; ";
    return out;
  });
  // Write access comes back before the checks, so that the folder can be cleaned up whatever they
  // find.
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(complaints, "");
  EXPECT_FALSE(fs::exists(DbPath()));
}

TEST_F(PrefsTest, ReadOnlyFolderStillShowsTheSavedValuesAndLeavesTheFile) {
  {
    // No Save here: closing the store is what writes the two values.
    PreferenceStore store(Opts());
    store.SetInt("Money", 42);
    store.SetString("Plate_Text0", "RO");
  }
  std::string before = ReadBytes(DbPath());
  MakeReadOnly(folder_);
  std::string complaints = RunUnprivileged([&] {
    std::string out;
    PreferenceStore store(Opts());
    if (store.persistent()) out += "persistent; ";
    // A warning, unlike the error for an empty read-only folder, since the saved values can still
    // be read.
    if (!LogHas(log_, LogLevel::Warning, "cannot be written")) out += "no log line; ";
    if (store.GetInt("Money") != 42 || store.GetString("Plate_Text0") != "RO") {
      out += "saved values not shown; ";
    }
    store.SetInt("Money", 1);
    if (store.Save()) out += "saved; ";
    return out;
  });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(complaints, "");
  EXPECT_TRUE(ReadBytes(DbPath()) == before) << "the file is left as it was";
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.db.damaged-").empty());
}

// Another process holding the write lock makes writes fail; nothing may be lost.
TEST_F(PrefsTest, FailedWriteIsLoggedKeptAndRetriedAtTheNextFlush) {
  PreferenceStore::Options options = Opts(2.0);
  // Keeps each refused write short, as the lock is held on purpose.
  options.busyTimeoutMs = 20;
  PreferenceStore store(options);
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Save());

  DiskView other(DbPath());
  // IMMEDIATE takes the write lock at once, without waiting for a first write, while others may
  // still read.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  store.SetInt("Money", 100);
  store.SetString("Plate_Text3", "LOCK");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(LogHas(log_, LogLevel::Error, "failed"));
  store.SetInt("Money", 150);  // newer than the failed write
  // A deletion has to be parked like a value; the row is already on disk and must be gone after
  // the retry.
  store.DeleteKey("kept");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log_.Lines().size(), 1u) << "one line per run of failures";
  EXPECT_EQ(store.GetInt("Money"), 150);
  EXPECT_EQ(store.GetString("Plate_Text3"), "LOCK");
  ASSERT_TRUE(other.Exec("COMMIT"));

  // No new change: the frame clock alone retries the parked writes.
  store.Tick(50.0);
  // The ticks lie 2.0 apart, the same figure as given to Opts. The flush they start runs in the
  // background, hence the wait before looking at the disk.
  store.Tick(52.0);
  store.WaitForWriter();
  EXPECT_EQ(other.Value("Money"), "150");
  EXPECT_EQ(other.Value("Plate_Text3"), "LOCK");
  EXPECT_EQ(other.Value("kept"), std::nullopt);
  EXPECT_TRUE(LogHas(log_, LogLevel::Info, "works again"));
}

TEST_F(PrefsTest, FailedDeleteAllIsRetriedBeforeLaterWrites) {
  PreferenceStore::Options options = Opts();
  options.busyTimeoutMs = 20;
  PreferenceStore store(options);
  store.SetInt("old", 1);
  ASSERT_TRUE(store.Save());
  DiskView other(DbPath());
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  // The order is what counts: a wipe retried after the newer writes would take them with it, and a
  // forgotten one would leave "old" as a third row.
  store.DeleteAll();
  store.SetInt("new", 2);
  EXPECT_FALSE(store.Save());
  store.SetInt("newer", 3);
  EXPECT_FALSE(store.Save());
  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(other.Count(), 2);
  EXPECT_EQ(other.Value("new"), "2");
  EXPECT_EQ(other.Value("newer"), "3");
}

TEST_F(PrefsTest, LockedFileIsReadAndNeverMovedAside) {
  {
    PreferenceStore store(Opts());
    store.SetInt("Money", 42);
    ASSERT_TRUE(store.Save());
  }
  DiskView other(DbPath());
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  PreferenceStore::Options options = Opts();
  options.busyTimeoutMs = 20;
  {
    PreferenceStore store(options);
    // A busy file is not a damaged one: it can be read, so the store stays persistent even though
    // its first save fails.
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Money"), 42);
    store.SetInt("Money", 43);
    EXPECT_FALSE(store.Save());
    // The lock must go before the scope ends, because the closing store makes its last attempt to
    // write 43 there.
    ASSERT_TRUE(other.Exec("COMMIT"));
  }  // closing flushes the parked write
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.db.damaged-").empty());
  EXPECT_EQ(PreferenceStore(Opts()).GetInt("Money"), 43);
}

TEST_F(PrefsTest, ExclusivelyLockedFileIsLeftUntouched) {
  {
    PreferenceStore store(Opts());
    store.SetInt("Money", 42);
    ASSERT_TRUE(store.Save());
  }
  DiskView other(DbPath());
  // With a write-ahead log, BEGIN EXCLUSIVE alone would still let others read; the locking mode
  // shuts them out too. The UPDATE matches no row, so the data stays as it was.
  ASSERT_TRUE(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE prefs SET value = 1 WHERE 0"));
  PreferenceStore::Options options = Opts();
  options.busyTimeoutMs = 20;
  {
    PreferenceStore store(options);
    // Unlike in the test before, the store cannot even read here, so it must neither trust the
    // file nor treat it as damaged.
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(LogHas(log_, LogLevel::Error, "untouched"));
  }
  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.db.damaged-").empty());
}

// A child writes keys as fast as it can and is killed at an arbitrary moment. The file
// must stay consistent and hold at least the last flush the child reported as finished.
// Each flush writes every key with the same round number, so a torn flush would show up
// as keys with different rounds.
TEST_F(PrefsTest, KillDuringWritesLeavesAConsistentFileWithEveryFinishedFlush) {
  constexpr int kKeys = 300;
  for (int attempt = 0; attempt < 6; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    NewFolder();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      PreferenceStore::Options options;
      options.folder = folder_;
      PreferenceStore store(options);
      for (int round = 1;; ++round) {
        for (int n = 0; n < kKeys; ++n) store.SetInt("k" + std::to_string(n), round);
        store.SetInt("round", round);
        // Alternate waiting and background flushes so that the kill finds both.
        if (round % 2) {
          // A round is reported only once Save has returned true, so each number in the pipe
          // stands for a finished flush. Only odd rounds are reported.
          if (store.Save() && write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(1);
        } else {
          store.FlushAsync();
        }
      }
    }
    // With the parent's copy closed, reads end once the child is dead instead of blocking.
    close(pipeFds[1]);
    int lastSaved = 0;
    // Targets run from 5 to 40, so each attempt strikes at a different age of the file. A target
    // of 12 is met by report 13, as even rounds send nothing.
    int wanted = 5 + attempt * 7;
    while (lastSaved < wanted) {
      int round = 0;
      ASSERT_EQ(read(pipeFds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round));
      lastSaved = round;
    }
    // Delays of 0 to 1500 microseconds move the kill to different points within a flush.
    std::this_thread::sleep_for(std::chrono::microseconds(300 * attempt));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Every report the child sent before dying counts.
    for (int round = 0; read(pipeFds[0], &round, sizeof round) == sizeof round;) lastSaved = round;
    close(pipeFds[0]);
    // Confirms that the child was still writing when killed and had not left through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    {
      DiskView disk(DbPath());
      EXPECT_EQ(disk.IntegrityCheck(), "ok");
    }
    log_.Clear();
    PreferenceStore store(Opts());
    // Recovery after a kill is ordinary work for SQLite, so opening must not log a damage warning
    // or anything else.
    EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().text;
    int round = store.GetInt("round", -1);
    // The round may be higher than the last report: a later flush can have finished before the
    // child could tell.
    EXPECT_GE(round, lastSaved);
    ASSERT_EQ(store.size(), static_cast<size_t>(kKeys + 1));
    for (int n = 0; n < kKeys; ++n) ASSERT_EQ(store.GetInt("k" + std::to_string(n), -1), round);
  }
}

}  // namespace
}  // namespace kc::test
