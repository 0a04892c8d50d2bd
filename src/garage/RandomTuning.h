// Gives a non-player car a random look when it starts: a random variant of six body parts
// and of the wheels, so that the cars around the player differ.
#pragma once

#include <vector>

#include "garage/PartSelection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class RandomTuning : public Component {
 public:
  std::vector<EntityRef> FrontBumpers;
  std::vector<EntityRef> RearBumpers;
  std::vector<EntityRef> SideSkirts;
  std::vector<EntityRef> Hoods;
  std::vector<EntityRef> Roofs;
  std::vector<EntityRef> spoilers;
  // Wheel variants, one list per corner; the same index is the same variant.
  std::vector<EntityRef> WheelFR;
  std::vector<EntityRef> WheelRR;
  std::vector<EntityRef> WheelFL;
  std::vector<EntityRef> WheelRL;
  // The drawn variants of the six body parts and the wheels; fields FrontBumperSelected...
  // WheelSelected (the other categories stay 0).
  PartSelection parts;

  static void Describe(Schema<RandomTuning>& s);
  void Start() override;

  void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe);
  // Shows the variants of parts on the car.
  void Apply();
};

}  // namespace kc
