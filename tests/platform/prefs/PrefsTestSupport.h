// Shared pieces of the preference-store tests: a fresh folder per test and a second,
// independent SQLite connection that shows what really reached the file.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace kc::test {

// Reads the database file directly, bypassing every cache.
class DiskView {
 public:
  explicit DiskView(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
    if (db_) sqlite3_busy_timeout(db_, 2000);
  }
  ~DiskView() { sqlite3_close(db_); }
  DiskView(const DiskView&) = delete;
  DiskView& operator=(const DiskView&) = delete;

  bool ok() const { return db_ != nullptr; }
  sqlite3* db() const { return db_; }

  // The stored value as text, or nothing when the key is absent.
  std::optional<std::string> Value(const std::string& key) const {
    if (!db_) return std::nullopt;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) !=
        SQLITE_OK) {
      return std::nullopt;
    }
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(s) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return out;
  }

  long long Count() const { return Scalar("SELECT count(*) FROM prefs"); }

  std::string IntegrityCheck() const {
    if (!db_) return "cannot open";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr);
    std::string out = sqlite3_step(s) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                          : sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    return out;
  }

  bool Exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  long long Scalar(const char* sql) const {
    if (!db_) return -1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return -1;
    long long out = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return out;
  }

  sqlite3* db_ = nullptr;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { NewFolder(); }
  // A fresh, empty save folder in place of the last one.
  void NewFolder() {
    tmp_ = TempDir("prefs");
    folder_ = tmp_.path();
  }

  PreferenceStore::Options Opts(double interval = 2.0) {
    PreferenceStore::Options o;
    o.folder = folder_;
    o.flushIntervalSeconds = interval;
    o.log = &log_;
    return o;
  }
  std::string DbPath() const { return folder_ + "/prefs.db"; }

  TempDir tmp_;
  std::string folder_;
  Log log_;
};

}  // namespace kc::test
