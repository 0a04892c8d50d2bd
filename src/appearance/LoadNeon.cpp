/*
 * Pulses a neon projector's material in a colour and at a speed taken from the saved values. Start
 * reads the speed, finds the material and then reads the colour, and it starts the routine only
 * when the speed is positive and the material exists. The routine then writes the scaled colour
 * once per frame, and the token it takes at the start tells it whether it is still the newest one.
 */
#include "appearance/LoadNeon.h"

#include "garage/SaveKeys.h"
#include "garage/StoredValues.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Projector.h"

namespace kc {

void LoadNeon::Describe(Schema<LoadNeon>& s) {
  s.Field("Neon", &LoadNeon::Neon);
  s.Field("CarNumber", &LoadNeon::CarNumber);
  s.Op("NeonPulseAnimation", &LoadNeon::NeonPulseAnimation);
}
KC_COMPONENT(LoadNeon);

void LoadNeon::Start() {
  const int n = CarNumber;
  if (n < 0) return;  // no key of a negative index exists
  World& w = world();
  pulseSpeed_ = stored::ReadFloat(w, keys::CarKey(n, keys::kPulseSpeed), 0, stored::kPulseSpeed);
  // Written as a negated comparison so that a NaN speed ends here too.
  if (!(pulseSpeed_ > 0)) return;  // the neon keeps what its material shows

  Projector* projector = Neon ? Neon->GetComponent<Projector>() : nullptr;
  neonMat_ = projector ? projector->material : nullptr;
  if (!neonMat_) {
    world().log().Warning("LoadNeon: " + EntityPathOf(&entity()) + " has no neon projector material to pulse");
    return;
  }
  auto channel = [&](keys::CarThenWord word) { return stored::ReadFloat(w, keys::CarKey(n, word), 0, stored::kUnit); };
  pulseColor_ = Color(channel(keys::kNeonR), channel(keys::kNeonG), channel(keys::kNeonB), 1);
  StartRoutine(NeonPulseAnimation());
}

Routine LoadNeon::NeonPulseAnimation() {
  // Taking a new token makes live() false for an older routine the next time that one checks it.
  const int token = ++pulseToken_;
  auto live = [this, token] { return token == pulseToken_ && pulseSpeed_ > 0 && neonMat_; };
  auto paint = [this] {
    neonMat_->SetColor("_Color", Color(nintensity_ * pulseColor_.r, nintensity_ * pulseColor_.g,
                                       nintensity_ * pulseColor_.b, 1));
  };
  for (;;) {
    if (!live()) co_return;
    nintensity_ = 0;
    while (nintensity_ < 1 && live()) {
      // At speed 0.5 a frame of 0.02 s adds 0.01, so the fade in takes about 100 frames, or 2 s.
      nintensity_ += time().deltaTime * pulseSpeed_;
      paint();
      co_await NextFrame();
    }
    // A superseded routine leaves the intensity to the new one.
    if (!live()) co_return;
    nintensity_ = 1;
    while (nintensity_ > 0 && live()) {
      nintensity_ -= time().deltaTime * pulseSpeed_;
      paint();
      co_await NextFrame();
    }
  }
}

}  // namespace kc
