#include "props/CarHorn.h"

namespace kc {

void CarHorn::Describe(Schema<CarHorn>& s) {
  s.Field("Carhorn", &CarHorn::Carhorn);
  s.Op("PlayHorn", &CarHorn::PlayHorn);
  s.Op("StopHorn", &CarHorn::StopHorn);
}
KC_COMPONENT(CarHorn);

void CarHorn::PlayHorn() {
  AudioSource* a = Carhorn.get();
  if (!a) return;
  // From the start even when it was paused or is still sounding.
  a->Stop();
  a->SetTime(0);
  a->Play();
}

void CarHorn::StopHorn() {
  if (AudioSource* a = Carhorn.get()) a->Stop();
}

}  // namespace kc
