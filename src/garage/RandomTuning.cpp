#include "garage/RandomTuning.h"

#include "garage/PartObjects.h"
#include "platform/core/World.h"

namespace kc {

void RandomTuning::Describe(Schema<RandomTuning>& s) {
  s.Field("FrontBumpers", &RandomTuning::FrontBumpers);
  s.Field("RearBumpers", &RandomTuning::RearBumpers);
  s.Field("SideSkirts", &RandomTuning::SideSkirts);
  s.Field("Hoods", &RandomTuning::Hoods);
  s.Field("Roofs", &RandomTuning::Roofs);
  s.Field("spoilers", &RandomTuning::spoilers);
  s.Field("WheelFR", &RandomTuning::WheelFR);
  s.Field("WheelRR", &RandomTuning::WheelRR);
  s.Field("WheelFL", &RandomTuning::WheelFL);
  s.Field("WheelRL", &RandomTuning::WheelRL);
  s.Field("FrontBumperSelected", &RandomTuning::FrontBumperSelected);
  s.Field("RearBumperSelected", &RandomTuning::RearBumperSelected);
  s.Field("SideSkirtSelected", &RandomTuning::SideSkirtSelected);
  s.Field("HoodSelected", &RandomTuning::HoodSelected);
  s.Field("RoofSelected", &RandomTuning::RoofSelected);
  s.Field("SpoilerSelected", &RandomTuning::SpoilerSelected);
  s.Field("WheelSelected", &RandomTuning::WheelSelected);
  s.Op("UpdateTuning", &RandomTuning::UpdateTuning);
}
KC_COMPONENT(RandomTuning);

void RandomTuning::Start() {
  Random& random = world().random();
  auto draw = [&](const std::vector<EntityRef>& list) {
    return random.Range(0, static_cast<int>(list.size()));
  };
  FrontBumperSelected = draw(FrontBumpers);
  RearBumperSelected = draw(RearBumpers);
  SideSkirtSelected = draw(SideSkirts);
  HoodSelected = draw(Hoods);
  RoofSelected = draw(Roofs);
  SpoilerSelected = draw(spoilers);
  WheelSelected = draw(WheelFR);
  UpdateTuning(FrontBumperSelected, RearBumperSelected, SideSkirtSelected, HoodSelected, RoofSelected,
               SpoilerSelected, WheelSelected);
}

void RandomTuning::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe) {
  FrontBumperSelected = FrBump;
  RearBumperSelected = ReBump;
  SideSkirtSelected = SiSk;
  HoodSelected = Ho;
  RoofSelected = Ro;
  SpoilerSelected = spo;
  WheelSelected = whe;
  // An index the list does not have shows the standard part rather than nothing.
  auto show = [](const std::vector<EntityRef>& list, int index) {
    part_objects::HideAll(list);
    part_objects::Show(list, part_objects::Has(list, index) ? index : 0);
  };
  show(FrontBumpers, FrBump);
  show(RearBumpers, ReBump);
  show(SideSkirts, SiSk);
  show(Hoods, Ho);
  show(Roofs, Ro);
  show(spoilers, spo);
  const std::vector<EntityRef>* wheels[4] = {&WheelFR, &WheelFL, &WheelRR, &WheelRL};
  for (const auto* list : wheels) part_objects::HideAll(*list);
  const int wheel = part_objects::Has(WheelFR, whe) ? whe : 0;
  for (const auto* list : wheels) part_objects::Show(*list, wheel);
}

}  // namespace kc
