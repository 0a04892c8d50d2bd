/*
 * Adds nothing of its own: Describe takes everything over from TwoStateAnimDriver.
 */
#include "props/Anim2ControllOnline.h"

namespace kc {

void Anim2ControllOnline::Describe(Schema<Anim2ControllOnline>& s) { s.Inherit<TwoStateAnimDriver>(); }
KC_COMPONENT(Anim2ControllOnline);

}  // namespace kc
