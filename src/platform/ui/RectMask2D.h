// Clips the drawing and the touches of everything below to this entity's rectangle (the
// viewport of a scrolling list).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class RectMask2D : public Component {
 public:
  static void Describe(Schema<RectMask2D>& s) { (void)s; }
};

}  // namespace kc
