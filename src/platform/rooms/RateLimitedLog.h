// Log lines about bad traffic, at most a few per kind in each window: a peer that sends
// garbage a thousand times a second must not flood the log. What was held back is
// counted and said in one line when the window ends.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.h"

namespace kc::rooms {

class RateLimitedLog {
 public:
  RateLimitedLog(Log& log, int linesPerWindow = 5, double windowSeconds = 10)
      : log_(log), limit_(linesPerWindow), window_(windowSeconds) {}

  // `kind` groups lines ("truncated", "not owner"...); now is in seconds.
  void Warn(double now, std::string_view kind, std::string_view text);
  // Writes the counts of held-back lines of windows that ended.
  void Tick(double now);
  uint64_t total() const { return total_; }

 private:
  struct Kind {
    double start = 0;
    int written = 0;
    int held = 0;
  };
  Log& log_;
  int limit_;
  double window_;
  uint64_t total_ = 0;
  std::unordered_map<std::string, Kind> kinds_;
};

}  // namespace kc::rooms
