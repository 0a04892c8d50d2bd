// A World's log: every line is kept (the console and tests read them back) and, when the
// game asks for it, also written to standard error and a log file.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // Safe from any thread (the preference store's writer thread logs too).
  void Write(LogLevel level, std::string_view text);

  // Echo every line to standard error as well (the game does; tests keep quiet).
  void SetEchoToStderr(bool on);
  // Append every line to this file too; empty closes it.
  bool OpenFile(const std::string& path);

  std::vector<LogLine> Lines() const;
  // Lines written since the previous call (the console's `log`).
  std::vector<LogLine> TakeNew();
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;  // lines whose text equals text
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  size_t readCursor_ = 0;
  bool echo_ = false;
  std::FILE* file_ = nullptr;
};

}  // namespace kc
