/*
 * Counts warnings per kind and writes only the first few of each window. With the default limit of
 * 5, eight lines at 100 s write five and hold three, and a Tick or a Warn of that kind from 110 s
 * on reports the three.
 */
#include "platform/rooms/RateLimitedLog.h"

namespace kc::rooms {

void RateLimitedLog::Warn(double now, std::string_view kind, std::string_view text) {
  ++total_;
  Kind& k = kinds_[std::string(kind)];
  if (now - k.start >= window_) {
    if (k.held > 0)
      log_.Warning(std::to_string(k.held) + " more \"" + std::string(kind) + "\" lines held back");
    k.start = now;
    k.written = 0;
    k.held = 0;
  }
  if (k.written < limit_) {
    ++k.written;
    log_.Warning(text);
  } else {
    ++k.held;
  }
}

void RateLimitedLog::Tick(double now) {
  for (auto& [name, k] : kinds_) {
    if (k.held > 0 && now - k.start >= window_) {
      log_.Warning(std::to_string(k.held) + " more \"" + name + "\" lines held back");
      k.held = 0;
      k.written = 0;
      k.start = now;
    }
  }
}

}  // namespace kc::rooms
