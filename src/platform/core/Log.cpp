/*
 * Keeps log lines in memory in arrival order and can also write them to standard error and an open
 * file. Lines enter the list through Write; one mutex guards the list, the read cursor, the echo
 * flag and the file handle. TakeNew returns what lies past the cursor, so Write and Clear move the
 * cursor back when they remove lines.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace kc {

namespace {
constexpr size_t kMaxKeptLines = 200000;  // a runaway logger must not eat all memory
// A line quoting outside data (a megabyte-long name in a scene file) keeps its start.
constexpr size_t kMaxLineBytes = 4096;

std::string_view Cut(std::string_view text) {
  if (text.size() <= kMaxLineBytes) return text;
  // text[cut] is the first byte dropped. If a three-byte character starts at 4095, byte 4096 is a
  // continuation byte, so cut steps back to 4095 and the whole character goes.
  size_t cut = kMaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return text.substr(0, cut);
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view whole) {
  const std::string_view text = Cut(whole);
  std::lock_guard lock(mutex_);
  if (lines_.size() >= kMaxKeptLines) {
    // Dropping half at once keeps the costly front erase rare. The cursor shifts with the lines:
    // 150000 becomes 50000, while 40000 becomes 0 and the unread lines among those dropped are
    // lost.
    size_t drop = kMaxKeptLines / 2;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    readCursor_ = readCursor_ > drop ? readCursor_ - drop : 0;
  }
  lines_.push_back({level, text.size() < whole.size() ? std::string(text) + "..." : std::string(text)});
  if (echo_) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  if (file_) {
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
    // Flushed per line so that a crash does not take buffered lines with it.
    std::fflush(file_);
  }
}

void Log::SetEchoToStderr(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

bool Log::OpenFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<LogLine> Log::TakeNew() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> out(lines_.begin() + static_cast<std::ptrdiff_t>(readCursor_), lines_.end());
  readCursor_ = lines_.size();
  return out;
}

bool Log::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

size_t Log::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  readCursor_ = 0;
}

}  // namespace kc
