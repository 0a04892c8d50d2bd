#include "platform/ui/RectMask2D.h"

namespace kc {

KC_COMPONENT(RectMask2D);

}  // namespace kc
