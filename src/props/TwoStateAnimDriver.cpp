/*
 * Describes the fields and operations that the two-state drivers share, and puts a driver at rest
 * on start, with no state selected.
 */
#include "props/TwoStateAnimDriver.h"

namespace kc {

void TwoStateAnimDriver::Describe(Schema<TwoStateAnimDriver>& s) {
  s.Field("animator", &TwoStateAnimDriver::animator);
  s.Field("anim1", &TwoStateAnimDriver::anim1);
  s.Field("anim2", &TwoStateAnimDriver::anim2);
  s.Op("Anim1", &TwoStateAnimDriver::Anim1);
  s.Op("Anim2", &TwoStateAnimDriver::Anim2);
}

void TwoStateAnimDriver::Start() {
  SetAnimatorEnabled(false);
  ClearFlags();
}

}  // namespace kc
