// An axis-aligned rectangle of the interface (canvas units or screen pixels, y up): the
// 2D stack's rectangle.
#pragma once

#include "platform/render/Rect2D.h"

namespace kc {

using UiRect = Rect2D;

}  // namespace kc
