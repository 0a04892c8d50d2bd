// The persistent preference store: typed values by text key, in a SQLite database in
// the save folder. Every get is served from an in-memory cache; sets mark keys dirty and
// a writer thread puts them into the database in one transaction per flush, so the frame
// never waits for the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kc {

class Log;

class PreferenceStore {
 public:
  enum class Type { None, Int, Float, String };

  struct Options {
    std::string folder;                 // the save folder; created when missing
    std::string fileName = "prefs.db";  // inside folder
    double flushIntervalSeconds = 2.0;  // a change is handed to the writer this long after (0: at the next tick)
    // Each tick first waits for the flush handed over at an earlier tick, so a change made
    // in one frame is on disk when the next frame ends (normally the writer is long done).
    bool flushByNextTick = false;
    double retryIntervalSeconds = 2.0;  // after a failed write, the next attempt waits this long
    Log* log = nullptr;                 // warnings and errors go here
    int busyTimeoutMs = 1000;           // how long a write waits for another process's lock
    bool memoryOnly = false;            // no file at all (tests, worlds without a save folder)
  };

  explicit PreferenceStore(const Options& options);
  ~PreferenceStore();  // flushes and waits for the writer
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holds one type; reading it as another type gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  Type TypeOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change now and waits until it is on disk. False when the write
  // failed (the changes stay pending) or the store runs in memory only.
  bool Save();
  // Called once a frame with the real time in seconds: starts a background flush when
  // changes have waited flushIntervalSeconds. Blocks only with flushByNextTick, and only
  // while the previous tick's flush is still being written.
  void Tick(double realTimeSeconds);
  // Starts a background flush now without waiting (scene loads do this).
  void FlushAsync();
  // Blocks until every flush started so far has finished.
  void WaitForWriter();

  // False when the save folder or file could not be used: values then live for this run only.
  bool persistent() const;
  // Flushes the writer has finished, successful or not.
  uint64_t flushCount() const;

  const std::string& path() const;
  size_t size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/kitcar, else ~/.local/share/kitcar.
std::string DefaultSaveFolder();

}  // namespace kc
