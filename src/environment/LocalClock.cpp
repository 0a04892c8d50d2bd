/*
 * Converts the system clock to local calendar time through the reentrant localtime_r.
 */
#include "environment/LocalClock.h"

namespace kc {

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace kc
