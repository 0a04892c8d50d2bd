// Random looks for non-player cars built in code.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "garage/RandomTuning.h"
#include "platform/core/World.h"
#include "support/EntityChecks.h"

namespace kc {
namespace {

using keys::PartCategory;

using ListField = std::vector<EntityRef> RandomTuning::*;
// The order matters: the first test pairs entry k here with entry k of its drawn array.
const ListField kSingles[] = {&RandomTuning::FrontBumpers, &RandomTuning::RearBumpers,
                              &RandomTuning::SideSkirts,   &RandomTuning::Hoods,
                              &RandomTuning::Roofs,        &RandomTuning::spoilers};
// The four corners are separate lists but share one drawn index, parts[Wheels].
const ListField kWheels[] = {&RandomTuning::WheelFR, &RandomTuning::WheelRR, &RandomTuning::WheelFL,
                             &RandomTuning::WheelRL};

RandomTuning* MakeCar(World& w, int variants) {
  // The car stays inactive until its lists are filled, so the component doesn't become active with
  // empty ones. The running number keeps child names unique: with 3 variants they are p0 to p17,
  // then w18 to w29.
  Entity* car = w.CreateEntity("Traffic");
  car->SetActive(false);
  auto* r = car->AddComponent<RandomTuning>();
  int n = 0;
  for (ListField l : kSingles)
    for (int i = 0; i < variants; ++i) (r->*l).push_back(w.CreateEntity("p" + std::to_string(n++), car));
  for (ListField l : kWheels)
    for (int i = 0; i < variants; ++i) (r->*l).push_back(w.CreateEntity("w" + std::to_string(n++), car));
  car->SetActive(true);
  return r;
}

int Shown(const std::vector<EntityRef>& list) { return test::OnlyActiveIndex(list); }

TEST(RandomTuning, EachCarShowsItsDrawnVariantsAndEveryVariantTurnsUp) {
  World w;
  std::vector<RandomTuning*> cars;
  // With even draws, the chance that 60 cars all miss one given variant of three is (2/3)^60,
  // about 3 in 100 billion, so the check that every variant turns up won't fail by bad luck.
  for (int i = 0; i < 60; ++i) cars.push_back(MakeCar(w, 3));
  w.Frame(0.02f);
  // Slots 0 to 5 follow kSingles and slot 6 collects the wheels.
  std::set<int> seen[7];
  for (RandomTuning* r : cars) {
    const int drawn[] = {r->parts[PartCategory::FrontBumper], r->parts[PartCategory::RearBumper],
                         r->parts[PartCategory::SideSkirt],   r->parts[PartCategory::Hood],
                         r->parts[PartCategory::Roof],        r->parts[PartCategory::Spoiler]};
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Shown(r->*kSingles[k]), drawn[k]);
      seen[k].insert(drawn[k]);
    }
    for (ListField l : kWheels) EXPECT_EQ(Shown(r->*l), r->parts[PartCategory::Wheels]);  // all four corners alike
    seen[6].insert(r->parts[PartCategory::Wheels]);
  }
  for (const auto& s : seen) EXPECT_EQ(s, (std::set<int>{0, 1, 2}));
}

TEST(RandomTuning, AListOfOneObjectAlwaysShowsIt) {
  World w;
  std::vector<RandomTuning*> cars;
  for (int i = 0; i < 10; ++i) cars.push_back(MakeCar(w, 1));
  // The single parts are switched off first, so finding them shown proves that the component
  // switched them on.
  for (RandomTuning* r : cars)
    for (ListField l : kSingles) (r->*l)[0]->SetActive(false);
  w.Frame(0.02f);
  for (RandomTuning* r : cars) {
    for (ListField l : kSingles) EXPECT_EQ(Shown(r->*l), 0);
    for (ListField l : kWheels) EXPECT_EQ(Shown(r->*l), 0);
  }
}

TEST(RandomTuning, UpdateTuningShowsTheGivenVariantsAndTheStandardOneForUnknownIndices) {
  World w;
  RandomTuning* r = MakeCar(w, 3);
  w.Frame(0.02f);
  // The arguments follow the order of the checks below, with the wheels last. The 7 for the
  // spoiler lies outside the three variants, so variant 0 is shown.
  r->UpdateTuning(2, 1, 0, 2, 1, 7, 2);
  EXPECT_EQ(Shown(r->FrontBumpers), 2);
  EXPECT_EQ(Shown(r->RearBumpers), 1);
  EXPECT_EQ(Shown(r->SideSkirts), 0);
  EXPECT_EQ(Shown(r->Hoods), 2);
  EXPECT_EQ(Shown(r->Roofs), 1);
  EXPECT_EQ(Shown(r->spoilers), 0);
  for (ListField l : kWheels) EXPECT_EQ(Shown(r->*l), 2);
}

}  // namespace
}  // namespace kc
