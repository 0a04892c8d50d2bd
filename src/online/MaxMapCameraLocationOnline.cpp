/*
 * Registers the online map component, which takes its behaviour from its base.
 */
#include "online/MaxMapCameraLocationOnline.h"

namespace kc {

KC_COMPONENT(MaxMapCameraLocationOnline);

}  // namespace kc
