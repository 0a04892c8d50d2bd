// Gives a non-player car a random look when it starts: a random variant of six body parts
// and of the wheels, so that the cars around the player differ.
#pragma once

#include <vector>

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
  int FrontBumperSelected = 0;
  int RearBumperSelected = 0;
  int SideSkirtSelected = 0;
  int HoodSelected = 0;
  int RoofSelected = 0;
  int SpoilerSelected = 0;
  int WheelSelected = 0;

  static void Describe(Schema<RandomTuning>& s);
  void Start() override;

  void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe);
};

}  // namespace kc
