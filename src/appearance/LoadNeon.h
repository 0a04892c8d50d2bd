// Restarts the neon pulse on a driven car from the paint stored for its car index: the
// glow fades in from dark in 1 / speed seconds and out again, for the car's lifetime.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace kc {

class LoadNeon : public Component {
 public:
  EntityRef Neon;      // the neon projector object
  int CarNumber = 0;   // the car's index in the garage catalogue

  static void Describe(Schema<LoadNeon>& s);
  void Start() override;
  Routine NeonPulseAnimation();

  float pulseSpeed() const { return pulseSpeed_; }
  const Color& pulseColor() const { return pulseColor_; }
  Material* neonMat() const { return neonMat_.get(); }
  float nintensity() const { return nintensity_; }

 private:
  float pulseSpeed_ = 0;
  Color pulseColor_ = Color::Black();
  std::shared_ptr<Material> neonMat_;
  float nintensity_ = 0;
  int pulseToken_ = 0;  // a newer pulse routine ends the older one
};

}  // namespace kc
