// The keys the workshop shares with the game are the game's own texts.
#include <gtest/gtest.h>

#include "garage/SaveKeys.h"
#include "platform/kit/KitKeys.h"

namespace kc::test {

// The two headers hold these texts separately, so a change to one alone would make the workshop
// and the game read different store entries.
TEST(KitKeys, SharedKeysAreTheGamesKeys) {
  EXPECT_EQ(kitkeys::kMoney, keys::Money());
  EXPECT_EQ(kitkeys::kBloom, keys::Bloom());
  EXPECT_EQ(kitkeys::kGraphicSet, keys::GraphicSet());
  EXPECT_EQ(kitkeys::kPostSet, keys::PostSet());
  EXPECT_EQ(kitkeys::kCarShadowSet, keys::CarShadowSet());
  EXPECT_EQ(kitkeys::kCarDamageSet, keys::CarDamageSet());
  EXPECT_EQ(kitkeys::kCarDirtSet, keys::CarDirtSet());
  EXPECT_EQ(kitkeys::kUnitsIndicator, keys::UnitsIndicator());
  EXPECT_EQ(kitkeys::kMusicVolume, keys::MusicVolume());
  // Car 0, a one-digit and a two-digit number check how the index is joined to the word. For car 3
  // and kCarUnlocked, for example, both sides must give "3CarUnlocked".
  for (int car : {0, 3, 12}) {
    EXPECT_EQ(kitkeys::GameCarKey(car, kitkeys::kCarUnlocked), keys::CarKey(car, keys::kCarUnlocked));
    EXPECT_EQ(kitkeys::GameCarKey(car, kitkeys::kCarTraveledDistance), keys::CarKey(car, keys::kCarTraveledDistance));
    EXPECT_EQ(kitkeys::GameCarKey(car, kitkeys::kCarServicedDistance), keys::CarKey(car, keys::kCarServicedDistance));
    EXPECT_EQ(kitkeys::GameCarKey(car, kitkeys::kCarIndexDirt), keys::CarKey(car, keys::kCarIndexDirt));
  }
}

}  // namespace kc::test
