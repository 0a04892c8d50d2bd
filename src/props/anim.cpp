/*
 * Registers the component; its fields and operations come from the inherited description.
 */
#include "props/anim.h"

namespace kc {

void anim::Describe(Schema<anim>& s) { s.Inherit<TwoStateAnimDriver>(); }
KC_COMPONENT(anim);

}  // namespace kc
