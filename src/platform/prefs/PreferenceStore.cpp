/*
 * Keeps preferences in an in-memory map that answers reads at once, and saves changes to a SQLite
 * file from a background thread. Setters mark entries dirty; Submit copies them into a Batch, and
 * WriterLoop writes it in one transaction. A failed batch is put back in front of newer changes
 * for a later flush. The map and dirty list belong to the main thread, the mutex guards the
 * pending batch and its counters, and the prepared statements are the writer's once it runs.
 * Without a writable file there is no writer, and changes live only in memory.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

// Stored in the table's type column; never renumber.
constexpr int kDiskInt = 1;
constexpr int kDiskFloat = 2;
constexpr int kDiskString = 3;
constexpr int kSchemaVersion = 1;

// Lets the cache be searched with a string_view without building a std::string for each lookup.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Value {
  PreferenceStore::Type type = PreferenceStore::Type::None;  // None: deleted, not yet flushed
  int32_t i = 0;
  float f = 0.0f;
  std::string s;
  bool dirty = false;
};

// One key's change as it goes to disk; type None deletes the key.
struct Write {
  std::string key;
  Value value;
};

// Changes applied in order: first the delete-all, then each write.
struct Batch {
  bool deleteAll = false;
  bool durable = false;  // checkpoint afterwards so the change survives a power cut too
  std::vector<Write> writes;

  bool Empty() const { return !deleteAll && writes.empty(); }
  size_t Changes() const { return writes.size() + (deleteAll ? 1 : 0); }

  // Appends the changes made after this batch.
  void Append(Batch&& later) {
    // A later delete-all wipes whatever this batch wrote, so the older writes can go. For example,
    // set a, delete all, set b becomes delete all, set b.
    if (later.deleteAll) {
      writes.clear();
      deleteAll = true;
    }
    durable = durable || later.durable;
    if (writes.empty()) {
      writes = std::move(later.writes);
    } else {
      writes.reserve(writes.size() + later.writes.size());
      for (Write& w : later.writes) writes.push_back(std::move(w));
    }
  }

  // Keeps only the last write of each key, so changes parked during a long run of failed
  // writes take no more room than the keys themselves.
  void Compact() {
    std::unordered_set<std::string_view> seen;
    seen.reserve(writes.size());
    std::vector<Write> kept;
    kept.reserve(writes.size());
    for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
      if (seen.insert(it->key).second) kept.push_back(std::move(*it));
    }
    std::reverse(kept.begin(), kept.end());
    writes = std::move(kept);
  }
};

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string DefaultSaveFolder() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return (fs::path(xdg) / "kitcar").string();
  }
  // HOME may be unset; then the user's password entry is asked, and failing that the folder is
  // relative to the working directory.
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home && home[0]) return (fs::path(home) / ".local" / "share" / "kitcar").string();
  return "kitcar-data";
}

struct PreferenceStore::Impl {
  Options options;
  std::string path;

  // --- main thread ---
  using Cache = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
  Cache cache;
  std::vector<Cache::value_type*> dirtyKeys;  // entries of cache (nodes never move)
  // Counts entries whose type is not None. Deleted ones stay in cache until the next Submit, so
  // cache.size() can be larger.
  size_t liveKeys = 0;
  bool deleteAllPending = false;
  bool unsaved = false;
  double unsavedSince = 0.0;  // real time of the first change since the last flush
  bool unsavedSinceKnown = false;
  bool haveTime = false;
  double lastTick = 0.0;
  double lastSubmitAt = -1e300;  // real time of the last hand-over to the writer
  uint64_t submitted = 0;

  // --- shared with the writer ---
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  Batch pending;
  bool ready = false;
  bool stop = false;
  // Submit numbers each hand-over here, and the writer copies the number into completed when it
  // has dealt with it, successfully or not.
  uint64_t requested = 0;
  uint64_t completed = 0;
  bool lastOk = true;
  std::atomic<bool> retryNeeded{false};
  std::atomic<uint64_t> flushes{0};

  // --- writer thread (and the constructor before the thread starts) ---
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  size_t failStreak = 0;
  int openCode = SQLITE_OK;  // why the last TryOpen failed
  std::thread writer;

  void Say(LogLevel level, const std::string& text) const {
    if (options.log) options.log->Write(level, "prefs: " + text);
  }

  std::string DbError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // --- opening ---

  void NoteFailure() {
    // Keeps the first failure, since Open picks its course by that code and later calls could
    // replace it.
    if (openCode == SQLITE_OK) openCode = sqlite3_extended_errcode(db);
  }

  bool Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      NoteFailure();
      *error = message ? message : DbError();
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  bool Prepare(const char* sql, sqlite3_stmt** out, std::string* error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK) {
      NoteFailure();
      *error = DbError();
      return false;
    }
    return true;
  }

  void Close() {
    // Statements go before the connection, as sqlite3_close refuses while one is unfinalized.
    // Finalizing null does nothing, so a half-opened database can be closed too.
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &remove, &removeAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Opens the database and fills the cache. On failure the cache is empty, error and
  // openCode say why, and the connection is left open for the caller to close: SQLite
  // deletes the -wal and -shm files on close, and a damaged file's must be kept with it.
  // The checks come before anything that writes, so a file that fails them stays as it was.
  bool TryOpen(std::string* error) {
    cache.clear();
    liveKeys = 0;
    openCode = SQLITE_OK;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      *error = "it is a folder, not a file";
      openCode = SQLITE_CANTOPEN;
      return false;
    }
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      *error = DbError();
      openCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
      return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // Each step runs only if the one before succeeded, so error names the first failure. Switching
    // to WAL changes the file, hence it waits until the checks and the load are through.
    bool ok = CheckIntegrity(error) && CreateSchema(error) &&
              Prepare("BEGIN IMMEDIATE", &begin, error) && Prepare("COMMIT", &commit, error) &&
              Prepare("ROLLBACK", &rollback, error) &&
              Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                      &upsert, error) &&
              Prepare("DELETE FROM prefs WHERE key = ?1", &remove, error) &&
              Prepare("DELETE FROM prefs", &removeAll, error) && Load(error) &&
              Exec("PRAGMA journal_mode=WAL", error) && Exec("PRAGMA synchronous=NORMAL", error);
    if (!ok) {
      if (openCode == SQLITE_OK) openCode = SQLITE_ERROR;
      cache.clear();
      liveKeys = 0;
    }
    return ok;
  }

  // Only a new file is written to here, so a healthy file that another program has locked
  // still opens and is read.
  bool CreateSchema(std::string* error) {
    sqlite3_stmt* query = nullptr;
    if (!Prepare("PRAGMA user_version", &query, error)) return false;
    // A fresh database reports version 0; -1 stands for a query that gave no row.
    int version = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    if (version < 0) {
      NoteFailure();
      *error = DbError();
      return false;
    }
    if (version != 0) return true;
    // The value column has no declared type, so numbers and text are stored as given, and it
    // allows the NULL that a NaN becomes. Setting user_version inside the transaction makes the
    // table and the mark of a finished setup appear together.
    std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) + ";COMMIT";
    if (Exec(sql.c_str(), error)) return true;
    // If the script stopped after BEGIN, the transaction is still open and is ended here.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  bool CheckIntegrity(std::string* error) {
    sqlite3_stmt* check = nullptr;
    if (!Prepare("PRAGMA quick_check", &check, error)) return false;
    bool ok = true;
    int rc = sqlite3_step(check);
    // A sound file gives the single row "ok"; otherwise the first row describes a problem.
    if (rc == SQLITE_ROW) {
      const char* first = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!first || std::strcmp(first, "ok") != 0) {
        *error = std::string("integrity check: ") + (first ? first : "no answer");
        // The query itself succeeded, so SQLite has no error code to offer and one is set by hand.
        // It leads Open to move the file aside.
        openCode = SQLITE_CORRUPT;
        ok = false;
      }
    } else {
      NoteFailure();
      *error = DbError();
      ok = false;
    }
    sqlite3_finalize(check);
    return ok;
  }

  bool Load(std::string* error) {
    sqlite3_stmt* select = nullptr;
    if (!Prepare("SELECT key, type, value FROM prefs", &select, error)) return false;
    size_t skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      // The byte count is passed along so that keys with embedded zero bytes survive; string
      // values are read the same way.
      std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      Value v;
      switch (sqlite3_column_int(select, 1)) {
        case kDiskInt: {
          sqlite3_int64 raw = sqlite3_column_int64(select, 2);
          // A value of the wrong storage type or outside 32 bits is skipped, not clamped:
          // 3000000000 counts as unreadable. Loading leaves the row in the file.
          if (sqlite3_column_type(select, 2) != SQLITE_INTEGER ||
              raw < std::numeric_limits<int32_t>::min() ||
              raw > std::numeric_limits<int32_t>::max()) {
            ++skipped;
            continue;
          }
          v.type = Type::Int;
          v.i = static_cast<int32_t>(raw);
          break;
        }
        case kDiskFloat:
          v.type = Type::Float;
          // SQLite stores NaN as NULL.
          v.f = sqlite3_column_type(select, 2) == SQLITE_NULL
                    ? std::numeric_limits<float>::quiet_NaN()
                    : static_cast<float>(sqlite3_column_double(select, 2));
          break;
        case kDiskString: {
          v.type = Type::String;
          const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
          v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
          break;
        }
        default:
          ++skipped;
          continue;
      }
      cache[std::move(key)] = std::move(v);
    }
    // A loop that ends without SQLITE_DONE stopped on an error, so a partial load counts as a
    // failure; TryOpen and LoadReadOnly then clear the cache.
    if (rc != SQLITE_DONE) {
      NoteFailure();
      *error = DbError();
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    liveKeys = cache.size();
    if (skipped > 0) {
      Say(LogLevel::Warning,
          "ignored " + std::to_string(skipped) + " unreadable entries in " + path);
    }
    return true;
  }

  // Renames the file and its -wal/-shm companions; returns the new name, or empty on failure.
  std::string MoveAside() {
    std::string base = path + ".damaged-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    // Damage found twice within one second would give the same name, so -2, -3 and so on are
    // tried.
    for (int n = 2; fs::exists(target, ec) && n < 100; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
      Say(LogLevel::Error, "could not move " + path + " aside: " + ec.message());
      return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
  }

  // A file we may not write (a read-only folder or file) still shows the player's
  // progress. Opened as immutable, it is read without the -shm file that a read-only folder
  // cannot hold; changes made after the last checkpoint, still in the -wal, are not seen.
  void LoadReadOnly(const std::string& why) {
    std::string uri = "file:";
    // Bytes outside the plain set are percent-encoded, so a space becomes %20 and a question mark
    // in the path is not taken for the start of the query.
    for (unsigned char c : path) {
      if (std::isalnum(c) || std::strchr("/-_.~", c)) {
        uri.push_back(static_cast<char>(c));
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        uri += hex;
      }
    }
    uri += "?immutable=1";
    std::string error;
    bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                  SQLITE_OK &&
              CheckIntegrity(&error) && Load(&error);
    if (!ok && error.empty()) error = DbError();
    // Closed even after success: db is null again, so Persistent() is false and no writer thread
    // starts, while the loaded cache is kept.
    Close();
    if (ok) {
      Say(LogLevel::Warning, "the save file " + path + " cannot be written (" + why + "); read " +
                                 std::to_string(cache.size()) +
                                 " saved values, changes will not be saved this run");
    } else {
      cache.clear();
      Say(LogLevel::Error, "cannot use the save file " + path + " (" + why + ", " + error +
                               "); left it untouched, preferences are kept in memory and "
                               "will not be saved this run");
    }
    liveKeys = cache.size();
  }

  void Open() {
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    if (ec || !fs::is_directory(options.folder, ec)) {
      Say(LogLevel::Error, "cannot use the save folder " + options.folder + " (" +
                               (ec ? ec.message() : std::string("not a folder")) +
                               "); preferences are kept in memory and will not be saved");
      return;
    }
    std::string error;
    if (TryOpen(&error)) return;
    // exists() follows links, so a link whose target is missing looks absent; the second test
    // keeps it from being treated as a path where nothing was.
    if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) {
      Close();
      Say(LogLevel::Error, "cannot create the save file " + path + " (" + error +
                               "); preferences are kept in memory and will not be saved");
      return;
    }
    // A file that is locked by another program, or that the disk cannot serve right now,
    // is not damaged: leave it where it is for the next run.
    if ((openCode & 0xff) == SQLITE_READONLY) {
      Close();
      LoadReadOnly(error);
      return;
    }
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff = 10, which is SQLITE_IOERR.
    switch (openCode & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
      case SQLITE_NOMEM:
      case SQLITE_FULL:
      case SQLITE_IOERR:
      case SQLITE_PERM:
      case SQLITE_INTERRUPT:
        Close();
        Say(LogLevel::Error, "cannot use the save file " + path + " (" + error +
                                 "); left it untouched, preferences are kept in memory and "
                                 "will not be saved this run");
        return;
      // The rest, such as a failed integrity check or a folder at the path, goes on to be moved
      // aside.
      default:
        break;
    }
    std::string aside = MoveAside();
    Close();
    if (aside.empty()) {
      Say(LogLevel::Error, "the save file " + path + " is damaged or unreadable (" + error +
                               "); preferences are kept in memory and will not be saved");
      return;
    }
    Say(LogLevel::Warning, "the save file " + path + " is damaged or unreadable (" + error +
                               "); moved it to " + aside + " and starting with empty preferences");
    if (!TryOpen(&error)) {
      Close();
      Say(LogLevel::Error, "cannot create a new save file " + path + " (" + error +
                               "); preferences are kept in memory and will not be saved");
    }
  }

  // --- writing (writer thread) ---

  bool Step(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // Reset makes the statement ready for reuse; clearing drops bound pointers into a batch that
    // will not outlive the write.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  bool Apply(const Write& w) {
    if (w.value.type == Type::None) {
      // SQLITE_STATIC makes no copy of the key; the batch keeps it alive until Step has run.
      sqlite3_bind_text(remove, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
      return Step(remove);
    }
    sqlite3_bind_text(upsert, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
    switch (w.value.type) {
      case Type::Int:
        sqlite3_bind_int(upsert, 2, kDiskInt);
        sqlite3_bind_int(upsert, 3, w.value.i);
        break;
      case Type::Float:
        sqlite3_bind_int(upsert, 2, kDiskFloat);
        sqlite3_bind_double(upsert, 3, w.value.f);
        break;
      default:
        sqlite3_bind_int(upsert, 2, kDiskString);
        sqlite3_bind_text(upsert, 3, w.value.s.data(), static_cast<int>(w.value.s.size()),
                          SQLITE_STATIC);
        break;
    }
    return Step(upsert);
  }

  bool WriteBatch(const Batch& batch) {
    if (batch.Empty()) return true;
    bool ok = Step(begin);
    if (ok && batch.deleteAll) ok = Step(removeAll);
    // All changes share one transaction, so the first failure ends the loop and the batch is
    // undone as a whole.
    for (size_t n = 0; ok && n < batch.writes.size(); ++n) ok = Apply(batch.writes[n]);
    if (ok) ok = Step(commit);
    if (!ok) {
      // Read before the rollback, which would replace the message.
      std::string error = DbError();
      // Some errors make SQLite roll back by itself; autocommit is then on again and a second
      // ROLLBACK would fail.
      if (!sqlite3_get_autocommit(db)) Step(rollback);
      // Only the first of a run of failures is logged; the count is reported once writing works
      // again.
      if (failStreak++ == 0) {
        Say(LogLevel::Error, "writing " + std::to_string(batch.Changes()) + " changes to " + path +
                                 " failed (" + error + "); keeping them and trying again");
      }
      return false;
    }
    if (batch.durable) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (failStreak > 0) {
      Say(LogLevel::Info, "writing to " + path + " works again after " +
                              std::to_string(failStreak) + " failed attempts");
      failStreak = 0;
    }
    return true;
  }

  void WriterLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return ready || stop; });
      // Because ready decides, a batch handed over just before the stop is still written. A parked
      // failure alone does not set ready; it waits for the next Submit.
      if (!ready) break;
      Batch batch = std::move(pending);
      // A move merely copies the two flags, so without this reset an old deleteAll would still
      // stand and erase keys written since.
      pending = Batch{};
      ready = false;
      // Taken together with the batch: hand-overs 4 and 5 merged into one batch complete as 5,
      // which also releases a wait for 4.
      uint64_t generation = requested;
      // Released during the disk work so that Submit on the main thread is not held up.
      lock.unlock();
      bool ok = WriteBatch(batch);
      lock.lock();
      if (!ok) {
        // Park the failed changes ahead of anything newer; the next flush retries them.
        batch.Append(std::move(pending));
        batch.Compact();
        pending = std::move(batch);
      }
      retryNeeded = !ok;
      lastOk = ok;
      // Set after failures too, or WaitFor would wait for ever; lastOk carries the outcome.
      completed = generation;
      flushes.fetch_add(1, std::memory_order_relaxed);
      done.notify_all();
    }
  }

  // --- main thread ---

  bool Persistent() const { return db != nullptr; }

  void MarkUnsaved() {
    if (unsaved) return;
    unsaved = true;
    // Changes are not timed themselves; the last frame's time is close enough and never late.
    unsavedSince = lastTick;
    unsavedSinceKnown = haveTime;
  }

  // Returns the entry for key, created if needed and queued once for the next Submit. A None entry
  // counts as live from here on, so the caller must give it a real type.
  Value& Slot(std::string_view key) {
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(std::string(key), Value{}).first;
    Value& v = it->second;
    if (v.type == Type::None) ++liveKeys;
    if (!v.dirty) {
      v.dirty = true;
      dirtyKeys.push_back(&*it);
      MarkUnsaved();
    }
    return v;
  }

  const Value* Find(std::string_view key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }

  // Hands every change made since the last flush to the writer. Returns its generation.
  uint64_t Submit(bool durable) {
    Batch batch;
    batch.deleteAll = deleteAllPending;
    batch.durable = durable;
    batch.writes.reserve(dirtyKeys.size());
    for (Cache::value_type* entry : dirtyKeys) {
      Value& v = entry->second;
      v.dirty = false;
      batch.writes.push_back({entry->first, v});
      // A deleted entry had to stay until its removal was in the batch; now it can go. Neither v
      // nor entry may be used after this.
      if (v.type == Type::None) cache.erase(entry->first);
    }
    dirtyKeys.clear();
    deleteAllPending = false;
    unsaved = false;
    // With no file the bookkeeping above is still needed, but nothing is handed over; 0 stands for
    // that.
    if (!Persistent()) return 0;
    std::lock_guard lock(mutex);
    // Joins changes the writer has not fetched yet or has put back after a failure, older ones
    // first.
    pending.Append(std::move(batch));
    ready = true;
    requested = ++submitted;
    wake.notify_one();
    return submitted;
  }

  bool WaitFor(uint64_t generation) {
    if (!Persistent()) return false;
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return completed >= generation; });
    return lastOk;
  }
};

PreferenceStore::PreferenceStore(const Options& options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = options;
  if (m.options.folder.empty()) m.options.folder = DefaultSaveFolder();
  if (m.options.fileName.empty()) m.options.fileName = "prefs.db";
  if (m.options.flushIntervalSeconds < 0.0) m.options.flushIntervalSeconds = 0.0;
  m.path = (fs::path(m.options.folder) / m.options.fileName).string();
  if (m.options.memoryOnly) return;
  m.Open();
  // Started last: Open has filled the cache and prepared the statements by then, so that work
  // needs no lock.
  if (m.db) m.writer = std::thread([this] { impl_->WriterLoop(); });
}

PreferenceStore::~PreferenceStore() {
  Impl& m = *impl_;
  if (!m.Persistent()) return;
  // Even with no new changes, this submit gives the writer one more go at a parked failure.
  bool ok = m.WaitFor(m.Submit(true));
  {
    std::lock_guard lock(m.mutex);
    m.stop = true;
    m.wake.notify_one();
  }
  m.writer.join();
  if (!ok) {
    // After the join, pending can be read without the mutex; a failed last batch was put back
    // there.
    m.Say(LogLevel::Error, std::to_string(m.pending.Changes()) +
                               " changes could not be written to " + m.path + " and are lost");
  }
  m.Close();
}

// Types are not converted: a key saved with SetFloat gives the default here. A deleted entry has
// type None and does so as well.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = impl_->Find(key);
  return v && v->type == Type::Int ? v->i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = impl_->Find(key);
  return v && v->type == Type::Float ? v->f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = impl_->Find(key);
  return v && v->type == Type::String ? v->s : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Value& v = impl_->Slot(key);
  v.type = Type::Int;
  v.i = value;
  v.s.clear();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  Value& v = impl_->Slot(key);
  v.type = Type::Float;
  v.f = value;
  v.s.clear();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Value& v = impl_->Slot(key);
  v.type = Type::String;
  v.s.assign(value);
}

bool PreferenceStore::HasKey(std::string_view key) const { return TypeOf(key) != Type::None; }

PreferenceStore::Type PreferenceStore::TypeOf(std::string_view key) const {
  const Value* v = impl_->Find(key);
  return v ? v->type : Type::None;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  auto it = m.cache.find(key);
  if (it == m.cache.end() || it->second.type == Type::None) return;
  Value& v = m.Slot(key);
  --m.liveKeys;
  // dirty stays true because Slot has put the entry in dirtyKeys; with false, the next change
  // would list it twice and Submit could follow a pointer to an erased entry.
  v = Value{Type::None, 0, 0.0f, {}, true};
}

void PreferenceStore::DeleteAll() {
  Impl& m = *impl_;
  m.cache.clear();
  // These pointers lead into the nodes just destroyed, so the list must be emptied together with
  // the cache.
  m.dirtyKeys.clear();
  m.liveKeys = 0;
  m.deleteAllPending = true;
  m.MarkUnsaved();
}

// Blocks until the writer has dealt with the changes handed over so far; false when the write
// failed or there is no file to write to.
bool PreferenceStore::Save() { return impl_->WaitFor(impl_->Submit(true)); }

void PreferenceStore::Tick(double realTimeSeconds) {
  Impl& m = *impl_;
  m.lastTick = realTimeSeconds;
  m.haveTime = true;
  // With flushByNextTick, a flush is finished by the following Tick at the latest, at the cost of
  // waiting here.
  if (m.options.flushByNextTick && m.Persistent() && m.submitted > 0) m.WaitFor(m.submitted);
  const bool retry = m.retryNeeded.load(std::memory_order_relaxed);
  // A parked failure may have no dirty entry behind it, so it is marked as unsaved to get another
  // Submit, even an empty one.
  if (!m.unsaved && retry) m.MarkUnsaved();
  if (!m.unsaved) return;
  // For changes made before the first Tick, or after the clock went back, the interval starts at
  // this tick.
  if (!m.unsavedSinceKnown || m.unsavedSince > realTimeSeconds) {
    m.unsavedSince = realTimeSeconds;
    m.unsavedSinceKnown = true;
  }
  // A disk that refuses writes is tried again at a calm pace, not every frame.
  if (retry && realTimeSeconds - m.lastSubmitAt < m.options.retryIntervalSeconds) return;
  // With an interval of 2, a change made after the tick at 10.0 goes out in the first tick at 12.0
  // or later.
  if (realTimeSeconds - m.unsavedSince >= m.options.flushIntervalSeconds) {
    m.Submit(false);
    m.lastSubmitAt = realTimeSeconds;
  }
}

void PreferenceStore::FlushAsync() { impl_->Submit(false); }

void PreferenceStore::WaitForWriter() {
  Impl& m = *impl_;
  if (m.Persistent()) m.WaitFor(m.submitted);
}

const std::string& PreferenceStore::path() const { return impl_->path; }

size_t PreferenceStore::size() const { return impl_->liveKeys; }

bool PreferenceStore::persistent() const { return impl_->Persistent(); }

uint64_t PreferenceStore::flushCount() const {
  return impl_->flushes.load(std::memory_order_relaxed);
}

}  // namespace kc
