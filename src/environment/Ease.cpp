#include "environment/Ease.h"

#include <algorithm>
#include <utility>

namespace kc::ease {

Routine Run(const Time& time, float duration, std::function<void(float)> apply,
            std::function<void()> finish) {
  float elapsed = 0;
  // A duration that is not a number is not above 0 either: it ends at once.
  while (duration > 0 && elapsed < duration) {
    elapsed += time.deltaTime;
    apply(std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await NextFrame();
  }
  if (finish) finish();
}

}  // namespace kc::ease
