// The eased transitions of the weather, the light and the ambience: a value moved from a
// start, captured when the transition starts, to a target, linear in elapsed game time
// over a duration. The first step is applied at once, then one step a frame (after the
// frame's updates); before each step elapsed grows by the frame's game delta. A component
// keeps one running transition per kind and stops the old one before it starts a new one.
#pragma once

#include <functional>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace kc::ease {

// Calls apply(t), t = clamp(elapsed / duration, 0, 1), at once and then once a frame
// while elapsed < duration; then, a frame after the last step, finish() (when given).
// A duration of 0 or less (or not a number) calls only finish(), at once.
Routine Run(const Time& time, float duration, std::function<void(float)> apply,
            std::function<void()> finish = {});

}  // namespace kc::ease
