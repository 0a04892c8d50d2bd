/*
 * Picks and shows part variants for a car. Start draws an index per part, UpdateTuning takes the
 * indices from its caller, and both write them to parts and end in Apply, which alone touches the
 * objects. Since Start draws anew, it replaces whatever parts held for these seven categories.
 */
#include "garage/RandomTuning.h"

#include <iterator>

#include "garage/PartObjects.h"
#include "platform/core/World.h"

namespace kc {

using keys::PartCategory;

namespace {

// The six body parts with one list each, in drawing order.
struct SingleList {
  PartCategory category;
  // A pointer to member, so one table serves every instance; this->*list reaches the instance's
  // own list.
  std::vector<EntityRef> RandomTuning::*list;
};
// The order must match the given array in UpdateTuning, which is paired with this table by
// position.
constexpr SingleList kSingles[] = {
    {PartCategory::FrontBumper, &RandomTuning::FrontBumpers}, {PartCategory::RearBumper, &RandomTuning::RearBumpers},
    {PartCategory::SideSkirt, &RandomTuning::SideSkirts},     {PartCategory::Hood, &RandomTuning::Hoods},
    {PartCategory::Roof, &RandomTuning::Roofs},               {PartCategory::Spoiler, &RandomTuning::spoilers},
};

}  // namespace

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
  PartSelection::DescribeFields(s, &RandomTuning::parts, PartCategory::FrontBumper, PartCategory::Wheels);
  s.Op("UpdateTuning", &RandomTuning::UpdateTuning);
}
KC_COMPONENT(RandomTuning);

void RandomTuning::Start() {
  Random& random = world().random();
  auto draw = [&](const std::vector<EntityRef>& list) {
    // For an empty list the result does not matter, as Apply then finds nothing to show.
    return random.Range(0, static_cast<int>(list.size()));
  };
  for (const SingleList& l : kSingles) parts[l.category] = draw(this->*l.list);
  // One draw serves all four corners, so the wheels match.
  parts[PartCategory::Wheels] = draw(WheelFR);
  Apply();
}

void RandomTuning::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe) {
  const int given[] = {FrBump, ReBump, SiSk, Ho, Ro, spo};
  for (size_t i = 0; i < std::size(kSingles); ++i) parts[kSingles[i].category] = given[i];
  parts[PartCategory::Wheels] = whe;
  Apply();
}

void RandomTuning::Apply() {
  // An index the list does not have shows the standard part rather than nothing.
  for (const SingleList& l : kSingles) {
    const std::vector<EntityRef>& list = this->*l.list;
    const int index = parts[l.category];
    part_objects::HideAll(list);
    // With four variants, index 7 shows variant 0, but parts still holds 7.
    part_objects::Show(list, part_objects::Has(list, index) ? index : 0);
  }
  const std::vector<EntityRef>* wheels[4] = {&WheelFR, &WheelFL, &WheelRR, &WheelRL};
  // All four lists are hidden before any wheel is shown, so hiding one list cannot switch off a
  // wheel just shown from another.
  for (const auto* list : wheels) part_objects::HideAll(*list);
  const int whe = parts[PartCategory::Wheels];
  // WheelFR decides for all corners; a shorter list at another corner shows no wheel for an index
  // it lacks.
  const int wheel = part_objects::Has(WheelFR, whe) ? whe : 0;
  for (const auto* list : wheels) part_objects::Show(*list, wheel);
}

}  // namespace kc
