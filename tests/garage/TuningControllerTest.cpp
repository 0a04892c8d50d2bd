// The body-kit screen in a small garage built in code: two cars with part objects in every
// category, the camera views and the car menu recording what they are asked to do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "garage/CarSelector.h"
#include "garage/SaveKeys.h"
#include "garage/TuningController.h"
#include "garage/TurntableFacing.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/Texture.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

using keys::PartCategory;

using Journal = std::vector<std::string>;

// Stands in for the camera views: records the operations the screen asks for.
class TuningTestCameraViews : public Component {
 public:
  Journal* journal = nullptr;
  static void Describe(Schema<TuningTestCameraViews>& s) {
    s.Op("ActiveInteriorCam", &TuningTestCameraViews::ActiveInteriorCam);
    s.Op("DisableInteriorCam", &TuningTestCameraViews::DisableInteriorCam);
    s.Op("ActiveExhaustCam", &TuningTestCameraViews::ActiveExhaustCam);
    s.Op("DisableExhaustCam", &TuningTestCameraViews::DisableExhaustCam);
    s.Op("OpenTrunk", &TuningTestCameraViews::OpenTrunk);
    s.Op("CloseTrunk", &TuningTestCameraViews::CloseTrunk);
  }
  void ActiveInteriorCam() { journal->push_back("ActiveInteriorCam"); }
  void DisableInteriorCam() { journal->push_back("DisableInteriorCam"); }
  void ActiveExhaustCam() { journal->push_back("ActiveExhaustCam"); }
  void DisableExhaustCam() { journal->push_back("DisableExhaustCam"); }
  void OpenTrunk() { journal->push_back("OpenTrunk"); }
  void CloseTrunk() { journal->push_back("CloseTrunk"); }
};
KC_TEST_COMPONENT(TuningTestCameraViews);

class TuningTestCarMenu : public Component {
 public:
  Journal* journal = nullptr;
  static void Describe(Schema<TuningTestCarMenu>& s) {
    s.Op("CarLightOn", &TuningTestCarMenu::CarLightOn);
    s.Op("CarLightsOff", &TuningTestCarMenu::CarLightsOff);
    s.Op("ShowFlames", &TuningTestCarMenu::ShowFlames);
    s.Op("HideFlames", &TuningTestCarMenu::HideFlames);
  }
  void CarLightOn() { journal->push_back("CarLightOn"); }
  void CarLightsOff() { journal->push_back("CarLightsOff"); }
  void ShowFlames() { journal->push_back("ShowFlames"); }
  void HideFlames() { journal->push_back("HideFlames"); }
};
KC_TEST_COMPONENT(TuningTestCarMenu);

constexpr int kCategories = keys::kPartCategoryCount;
// Variants per category (wheels get four), the same for both cars.
constexpr int kVariants[kCategories] = {4, 3, 3, 4, 3, 3, 4, 3, 3, 3, 3, 3, 3};
const char* const kCarNames[] = {"Alpha", "Beta"};

int PriceOf(int category, int variant) { return variant == 0 ? 0 : 1000 * (category + 1) + 100 * variant; }

struct BodyShop {
  World w;
  Entity* main = w.CreateEntity("Garage");
  AudioSource* audio = nullptr;
  TuningController* tc = nullptr;
  Text* money = nullptr;
  Text* locked = nullptr;
  Text* price = nullptr;
  Entity* buy = nullptr;
  Entity* fit = nullptr;
  Entity* notMoney = nullptr;
  Image* current = nullptr;
  Image* next = nullptr;
  Image* previous = nullptr;
  Journal views;
  std::vector<std::shared_ptr<Texture>> pictures;
  std::shared_ptr<AudioClip> click = AudioClip::Silent(1.0f);
  std::shared_ptr<AudioClip> kaching = AudioClip::Silent(1.0f);
  std::shared_ptr<AudioClip> sorry = AudioClip::Silent(1.0f);
  std::vector<std::shared_ptr<AudioClip>> fits = {AudioClip::Silent(1.0f), AudioClip::Silent(1.0f),
                                                  AudioClip::Silent(1.0f)};
  // [car][category][variant] -> the variant's objects (one, or four corners).
  std::vector<std::vector<std::vector<std::vector<Entity*>>>> objects;

  explicit BodyShop(bool withCatalogue = false) {
    audio = main->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    if (withCatalogue) main->AddComponent<CarSelector>()->car.resize(2);
    tc = main->AddComponent<TuningController>();
    Entity* cameras = w.CreateEntity("Cameras");
    cameras->AddComponent<TuningTestCameraViews>()->journal = &views;
    Entity* carMenu = w.CreateEntity("CarMenu");
    carMenu->AddComponent<TuningTestCarMenu>()->journal = &views;
    tc->CameraScript = cameras;
    tc->CarManager = carMenu;
    money = w.CreateEntity("Money")->AddComponent<Text>();
    locked = w.CreateEntity("Locked")->AddComponent<Text>();
    price = w.CreateEntity("Price")->AddComponent<Text>();
    current = w.CreateEntity("Category")->AddComponent<Image>();
    next = w.CreateEntity("NextCategory")->AddComponent<Image>();
    previous = w.CreateEntity("PreviousCategory")->AddComponent<Image>();
    buy = w.CreateEntity("Buy");
    fit = w.CreateEntity("Fit");
    notMoney = w.CreateEntity("NotMoney");
    notMoney->SetActive(false);
    for (int c = 0; c < kCategories; ++c)
      pictures.push_back(Texture::Solid(Color(static_cast<float>(c) / kCategories, 0, 0, 1)));
    tc->CategoryImage = pictures;
    tc->CategoryImageUI = current;
    tc->NextCategoryImageUI = next;
    tc->PreviuosCategoryImageUI = previous;
    tc->MoneyText = money;
    tc->Locked = locked;
    tc->PartPrice = price;
    tc->Buy = buy;
    tc->Fit = fit;
    tc->NotMoney = notMoney;
    tc->ButtonSound = click;
    tc->BuySound = kaching;
    tc->NotMoneySound = sorry;
    tc->FitSound = fits;
    for (int car = 0; car < 2; ++car) tc->TuningCar.push_back(MakeCar(car));
  }

  TuningCars MakeCar(int car) {
    TuningCars entry;
    entry.CarName = kCarNames[car];
    objects.emplace_back(kCategories);
    for (int c = 0; c < kCategories; ++c) {
      entry.VisitCategory(c, [&](auto& list) {
        list.resize(static_cast<size_t>(kVariants[c]));
        for (int i = 0; i < kVariants[c]; ++i) {
          auto& v = list[static_cast<size_t>(i)];
          v.Price = PriceOf(c, i);
          std::vector<Entity*> made;
          auto make = [&](const char* corner) {
            made.push_back(w.CreateEntity("c" + std::to_string(car) + "_" + std::to_string(c) + "_" +
                                          std::to_string(i) + corner));
            return made.back();
          };
          if constexpr (requires { v.object; }) {
            v.object = make("");
          } else {
            v.frontRight = make("FR");
            v.rearRight = make("RR");
            v.frontLeft = make("FL");
            v.rearLeft = make("RL");
          }
          objects[static_cast<size_t>(car)][static_cast<size_t>(c)].push_back(made);
        }
      });
    }
    return entry;
  }

  PreferenceStore& prefs() { return Prefs(w); }
  void Begin() { w.Frame(0.02f); }

  // The only variant of the category whose objects are all shown while every other
  // variant's objects are hidden; -1 otherwise.
  int Shown(int car, int category) const {
    int shown = -1;
    const auto& variants = objects[static_cast<size_t>(car)][static_cast<size_t>(category)];
    for (size_t i = 0; i < variants.size(); ++i) {
      int on = 0;
      for (Entity* e : variants[i]) on += e->activeSelf() ? 1 : 0;
      if (on == static_cast<int>(variants[i].size())) {
        if (shown != -1) return -1;
        shown = static_cast<int>(i);
      } else if (on != 0) {
        return -1;
      }
    }
    return shown;
  }
  void GoToCategory(int category) {
    while (tc->CategorySelected != category) tc->NextTuningCategory();
    views.clear();
  }
  void Browse(int variant) {
    while (*tc->SelectionOf(tc->CategorySelected) != variant) tc->NextTuningPart();
  }
  const AudioClip* LastSound() const { return audio->clip.get(); }
};

std::string BoughtKey(int car, int category, int variant) {
  return keys::BoughtPartKey(kCarNames[car], static_cast<keys::PartCategory>(category), variant);
}
std::string SelectedKey(int car, int category) {
  return keys::SelectedPartKey(car, static_cast<keys::PartCategory>(category));
}

TEST(TuningController, StartTakesTheCatalogueCarAndShowsItsStoredPartsAndPurchases) {
  BodyShop s(/*withCatalogue=*/true);
  s.prefs().SetInt("CarSelected", 1);
  s.prefs().SetInt("1HoodSelected", 2);
  s.prefs().SetInt("Beta_Hood_2", 1);
  s.prefs().SetInt("1WheelSelected", 3);
  s.prefs().SetInt("Beta_Wheels_3", 1);
  s.prefs().SetInt("Beta_Wheels_1", 1);
  s.prefs().SetInt("Beta_Spoiler_1", 5);  // not 1: not bought
  s.Begin();
  EXPECT_EQ(s.tc->TuningCarSelected, 1);
  EXPECT_EQ(s.tc->parts[PartCategory::Hood], 2);
  EXPECT_EQ(s.tc->parts[PartCategory::Wheels], 3);
  for (int c = 0; c < kCategories; ++c) {
    const int expected = c == 3 ? 2 : c == 6 ? 3 : 0;
    EXPECT_EQ(s.Shown(1, c), expected) << "category " << c;
  }
  const TuningCars& beta = s.tc->TuningCar[1];
  EXPECT_TRUE(beta.Hoods[2].unlocked);
  EXPECT_FALSE(beta.Hoods[1].unlocked);
  EXPECT_TRUE(beta.Wheels[1].unlocked);
  EXPECT_TRUE(beta.Wheels[3].unlocked);
  EXPECT_FALSE(beta.spoilers[1].unlocked);
  EXPECT_EQ(s.money->text, "5000 $");  // nothing stored yet: the screen's own default
  EXPECT_EQ(s.locked->text, "Unlocked");
  EXPECT_TRUE(s.fit->activeSelf());
  EXPECT_FALSE(s.buy->activeSelf());
  EXPECT_EQ(s.current->sprite, s.pictures[0]);
  EXPECT_EQ(s.next->sprite, s.pictures[1]);
  EXPECT_EQ(s.previous->sprite, s.pictures[12]);
}

TEST(TuningController, StartsOnTheCarTheCatalogueWillShowEvenBeforeTheCatalogueStarted) {
  const std::pair<int, int> cases[] = {{1, 1}, {9, 0}};  // stored, then shown by both
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    BodyShop s;
    auto* catalogue = s.main->AddComponent<CarSelector>();  // after the tuning screen: starts later
    catalogue->car.resize(2);
    s.prefs().SetInt("CarSelected", stored);
    s.Begin();
    EXPECT_EQ(catalogue->CarSelected, expected);
    EXPECT_EQ(s.tc->TuningCarSelected, expected);
  }
}

TEST(TuningController, BrowsingAPartShowsItLockedWithItsPriceAndBackRestoresTheFittedOne) {
  BodyShop s;
  s.prefs().SetInt("0HoodSelected", 1);
  s.prefs().SetInt("Alpha_Hood_1", 1);
  s.Begin();
  s.GoToCategory(3);
  EXPECT_EQ(s.Shown(0, 3), 1);
  s.Browse(3);
  EXPECT_EQ(s.Shown(0, 3), 3);
  EXPECT_EQ(s.locked->text, "Locked");
  EXPECT_EQ(s.price->text, std::to_string(PriceOf(3, 3)) + " $");
  EXPECT_TRUE(s.buy->activeSelf());
  EXPECT_FALSE(s.fit->activeSelf());
  EXPECT_EQ(s.LastSound(), s.click.get());
  EXPECT_EQ(s.prefs().GetInt("0HoodSelected"), 1);  // browsing stores nothing

  s.audio->clip = nullptr;
  s.tc->Back();
  EXPECT_EQ(s.LastSound(), s.click.get());
  EXPECT_EQ(s.tc->parts[PartCategory::Hood], 1);
  EXPECT_EQ(s.Shown(0, 3), 1);
  EXPECT_EQ(s.locked->text, "Unlocked");
  EXPECT_EQ(s.price->text, "");
  EXPECT_TRUE(s.fit->activeSelf());
}

TEST(TuningController, PartsWrapAroundTheCarsVariants) {
  BodyShop s;
  s.Begin();
  ASSERT_EQ(s.tc->CategorySelected, 0);  // front bumper: 4 variants
  s.tc->PreviousTuningPart();
  EXPECT_EQ(s.tc->parts[PartCategory::FrontBumper], 3);
  EXPECT_EQ(s.Shown(0, 0), 3);
  EXPECT_EQ(s.locked->text, "Locked");
  s.tc->NextTuningPart();
  EXPECT_EQ(s.tc->parts[PartCategory::FrontBumper], 0);
  EXPECT_EQ(s.Shown(0, 0), 0);
  EXPECT_EQ(s.locked->text, "Unlocked");
  EXPECT_EQ(s.price->text, "");
  // Wheels show all four corners of a variant.
  s.GoToCategory(6);
  s.tc->PreviousTuningPart();
  EXPECT_EQ(s.tc->parts[PartCategory::Wheels], 3);
  EXPECT_EQ(s.Shown(0, 6), 3);
}

TEST(TuningController, CategoriesWrapAroundWithTheirPictures) {
  BodyShop s;
  s.Begin();
  s.tc->PreviousTuningCategory();
  EXPECT_EQ(s.tc->CategorySelected, 12);
  EXPECT_EQ(s.current->sprite, s.pictures[12]);
  EXPECT_EQ(s.next->sprite, s.pictures[0]);
  EXPECT_EQ(s.previous->sprite, s.pictures[11]);
  s.tc->NextTuningCategory();
  EXPECT_EQ(s.tc->CategorySelected, 0);
  s.tc->NextTuningCategory();
  EXPECT_EQ(s.tc->CategorySelected, 1);
  EXPECT_EQ(s.current->sprite, s.pictures[1]);
  EXPECT_EQ(s.previous->sprite, s.pictures[0]);
  EXPECT_EQ(s.LastSound(), s.click.get());
}

TEST(TuningController, FewerPicturesBrowseFewerCategoriesAndNoneBrowseAllThirteen) {
  BodyShop few;
  few.tc->CategoryImage.resize(3);
  few.Begin();
  few.tc->PreviousTuningCategory();
  EXPECT_EQ(few.tc->CategorySelected, 2);
  few.tc->NextTuningCategory();
  EXPECT_EQ(few.tc->CategorySelected, 0);

  BodyShop none;
  none.tc->CategoryImage.clear();
  none.Begin();
  none.tc->PreviousTuningCategory();
  EXPECT_EQ(none.tc->CategorySelected, 12);
}

// What the camera and the car are asked to do on arriving at each category.
TEST(TuningController, ArrivingAtACategoryMovesTheCameraAndSwitchesLightsAndFlames) {
  struct Arrival {
    int from;
    bool forward;
    Journal expected;
  };
  const std::vector<Arrival> table = {
      {12, true, {"DisableExhaustCam", "CarLightsOff", "HideFlames"}},  // to 0
      {1, false, {"DisableExhaustCam", "CarLightsOff", "HideFlames"}},  // to 0
      {0, true, {}},                                                    // to 1
      {4, true, {}},                                                    // to 5
      {5, true, {"DisableInteriorCam"}},                                // to 6
      {7, false, {"DisableInteriorCam"}},                               // to 6
      {6, true, {"ActiveInteriorCam", "CloseTrunk"}},                   // to 7
      {7, true, {"DisableInteriorCam", "OpenTrunk"}},                   // to 8
      {9, false, {"DisableInteriorCam", "OpenTrunk"}},                  // to 8
      // Arriving at the brake calipers closes the trunk in the refresh, then again.
      {8, true, {"CloseTrunk", "CloseTrunk", "DisableInteriorCam"}},                        // to 9
      {9, true, {"DisableExhaustCam", "ActiveInteriorCam", "CarLightsOff", "HideFlames"}},  // to 10
      {11, false, {"DisableExhaustCam", "ActiveInteriorCam", "CarLightsOff", "HideFlames"}},
      {10, true, {"DisableInteriorCam", "CarLightOn", "ActiveExhaustCam", "ShowFlames"}},  // to 11
      {12, false, {"CarLightOn", "ShowFlames", "ActiveExhaustCam"}},                       // to 11
      {11, true, {"DisableExhaustCam", "CarLightsOff", "HideFlames"}},                     // to 12
      {0, false, {}},                                                                      // to 12
  };
  for (const Arrival& a : table) {
    BodyShop s;
    s.Begin();
    s.tc->CategorySelected = a.from;
    s.views.clear();
    a.forward ? s.tc->NextTuningCategory() : s.tc->PreviousTuningCategory();
    EXPECT_EQ(s.views, a.expected) << "from " << a.from << (a.forward ? " forward" : " back");
  }
}

TEST(TuningController, BuyingWithTooLittleMoneyChangesNothing) {
  BodyShop s;
  s.prefs().SetInt("Money", PriceOf(5, 2) - 1);
  s.Begin();
  s.GoToCategory(5);
  s.Browse(2);
  s.tc->BuyPart();
  EXPECT_TRUE(s.notMoney->activeSelf());
  EXPECT_EQ(s.LastSound(), s.sorry.get());
  EXPECT_EQ(s.prefs().GetInt("Money"), PriceOf(5, 2) - 1);
  EXPECT_FALSE(s.prefs().HasKey(BoughtKey(0, 5, 2)));
  EXPECT_FALSE(s.prefs().HasKey(SelectedKey(0, 5)));
  EXPECT_FALSE(s.tc->TuningCar[0].spoilers[2].unlocked);
  EXPECT_EQ(s.locked->text, "Locked");
  EXPECT_TRUE(s.buy->activeSelf());
  s.tc->NotMoneyBack();
  EXPECT_EQ(s.LastSound(), s.click.get());
}

// Every category, with its own key words: the purchase is stored, fitted at once, and
// found again when the screen loads the car anew.
TEST(TuningController, BuyingWithExactMoneyInEveryCategoryFitsThePartAndItStaysBought) {
  for (int c = 0; c < kCategories; ++c) {
    SCOPED_TRACE(c);
    BodyShop s;
    const int variant = kVariants[c] - 1;
    s.prefs().SetInt("Money", PriceOf(c, variant));
    s.Begin();
    s.GoToCategory(c);
    s.Browse(variant);
    s.tc->BuyPart();
    EXPECT_EQ(s.prefs().GetInt("Money", -1), 0);
    EXPECT_EQ(s.money->text, "0 $");
    EXPECT_EQ(s.prefs().GetInt(BoughtKey(0, c, variant)), 1);
    EXPECT_EQ(s.prefs().GetInt(SelectedKey(0, c), -1), variant);
    EXPECT_EQ(s.LastSound(), s.fits[0].get());  // the fit sound replaces the buy sound
    EXPECT_EQ(s.locked->text, "Unlocked");
    EXPECT_TRUE(s.fit->activeSelf());
    EXPECT_FALSE(s.buy->activeSelf());
    // Only this category was stored.
    for (int other = 0; other < kCategories; ++other)
      if (other != c) {
        EXPECT_FALSE(s.prefs().HasKey(SelectedKey(0, other))) << other;
      }

    s.tc->SetCarSelected(1);
    EXPECT_EQ(s.Shown(0, c), variant);  // the other car's objects are not touched
    s.tc->SetCarSelected(0);
    EXPECT_EQ(*s.tc->SelectionOf(c), variant);
    EXPECT_EQ(s.Shown(0, c), variant);
    bool bought = false;
    s.tc->TuningCar[0].VisitCategory(
        c, [&](auto& list) { bought = list[static_cast<size_t>(variant)].unlocked; });
    EXPECT_TRUE(bought);
  }
}

TEST(TuningController, TheBoughtKeysUseTheirOwnWords) {
  BodyShop s;
  s.prefs().SetInt("Money", 1000000);
  s.Begin();
  const std::map<int, std::string> expected = {
      {7, "Alpha_SteeringWheels_2"},        {8, "Alpha_TrunkThings_2"},
      {10, "Alpha_DashboardAccesories_2"},  {11, "Alpha_ExhaustFlameSelected_2"},
      {12, "Alpha_LicensePlateSelected_2"},
  };
  for (const auto& [category, key] : expected) {
    s.GoToCategory(category);
    s.Browse(2);
    s.tc->BuyPart();
    EXPECT_EQ(s.prefs().GetInt(key), 1) << key;
  }
  EXPECT_EQ(s.prefs().GetInt("0SteeringWheelSelected"), 2);
  EXPECT_EQ(s.prefs().GetInt("0DashboardAccSelected"), 2);
}

TEST(TuningController, WithoutAutoInstallAPurchaseIsNotFitted) {
  BodyShop s;
  s.tc->AutoInstallParts = false;
  s.prefs().SetInt("Money", 10000);
  s.Begin();
  s.GoToCategory(4);
  s.Browse(1);
  s.tc->BuyPart();
  EXPECT_EQ(s.prefs().GetInt(BoughtKey(0, 4, 1)), 1);
  EXPECT_EQ(s.prefs().GetInt("Money"), 10000 - PriceOf(4, 1));
  EXPECT_FALSE(s.prefs().HasKey(SelectedKey(0, 4)));
  EXPECT_EQ(s.LastSound(), s.kaching.get());
  EXPECT_TRUE(s.fit->activeSelf());
  EXPECT_FALSE(s.buy->activeSelf());
  s.tc->SelectTuningPart();
  EXPECT_EQ(s.prefs().GetInt(SelectedKey(0, 4)), 1);
}

TEST(TuningController, NeitherTheStandardPartNorABoughtOneIsCharged) {
  BodyShop s;
  s.Begin();
  s.tc->BuyPart();  // front bumper 0, the standard part
  EXPECT_FALSE(s.prefs().HasKey("Money"));
  s.Browse(1);
  s.tc->BuyPart();
  ASSERT_EQ(s.prefs().GetInt("Money"), 5000 - PriceOf(0, 1));
  s.tc->BuyPart();
  EXPECT_EQ(s.prefs().GetInt("Money"), 5000 - PriceOf(0, 1));
}

TEST(TuningController, APurchaseSpendsTheStoredBalanceEvenIfTheCatalogueChangedIt) {
  BodyShop s;
  s.prefs().SetInt("Money", 3000);
  s.Begin();
  s.Browse(1);                      // refreshes: 3000 $
  s.prefs().SetInt("Money", 1200);  // the catalogue bought a car meanwhile
  s.tc->BuyPart();
  EXPECT_EQ(s.prefs().GetInt("Money"), 1200 - PriceOf(0, 1));
}

TEST(TuningController, SwitchingCarsResetsTheBrowsedPartsAndLoadsTheNewCar) {
  BodyShop s;
  s.prefs().SetInt("1RoofSelected", 2);
  s.prefs().SetInt("Beta_Roof_2", 1);
  s.Begin();
  for (int c = 0; c < kCategories; ++c) *s.tc->SelectionOf(c) = 1;  // browsed, never fitted
  s.tc->SetCarSelected(1);
  EXPECT_EQ(s.tc->TuningCarSelected, 1);
  for (int c = 0; c < kCategories; ++c) {
    EXPECT_EQ(*s.tc->SelectionOf(c), c == 4 ? 2 : 0) << c;
    EXPECT_EQ(s.Shown(1, c), c == 4 ? 2 : 0) << c;
  }
  EXPECT_TRUE(s.tc->TuningCar[1].Roofs[2].unlocked);
}

TEST(TuningController, FitSoundsPlayInTurn) {
  BodyShop s;
  s.Begin();
  const std::vector<const AudioClip*> expected = {s.fits[0].get(), s.fits[1].get(), s.fits[2].get(),
                                                  s.fits[0].get()};
  for (const AudioClip* clip : expected) {
    s.tc->SelectTuningPart();
    EXPECT_EQ(s.LastSound(), clip);
  }
  s.tc->FitSound.clear();
  s.tc->SelectTuningPart();  // no clips: fits silently
  EXPECT_EQ(s.prefs().GetInt("0FrontBumperSelected", -1), 0);
}

TEST(TuningController, AStoredPartBeyondTheListShowsTheStandardPart) {
  BodyShop s;
  s.prefs().SetInt("0SpoilerSelected", 7);
  s.prefs().SetInt("0HoodSelected", -2);
  s.Begin();
  EXPECT_EQ(s.tc->parts[PartCategory::Spoiler], 0);
  EXPECT_EQ(s.Shown(0, 5), 0);
  EXPECT_EQ(s.tc->parts[PartCategory::Hood], 0);
  EXPECT_EQ(s.Shown(0, 3), 0);
  EXPECT_EQ(s.prefs().GetInt("0SpoilerSelected"), 7);  // the store is left alone
  EXPECT_TRUE(s.w.log().Contains(
      "TuningController: car 0 has no SpoilerSelected variant 7; showing the standard part"));
}

TEST(TuningController, ACarWithoutPartListsOffersNothingAndStoresNothing) {
  BodyShop s;
  s.Begin();
  s.tc->SetCarSelected(5);
  EXPECT_TRUE(s.w.log().Contains("TuningController: there are no part lists for car 5 (2 cars are listed)"));
  EXPECT_FALSE(s.buy->activeSelf());
  EXPECT_FALSE(s.fit->activeSelf());
  s.tc->NextTuningPart();
  s.tc->BuyPart();
  s.tc->SelectTuningPart();
  s.tc->Back();
  s.tc->SetCarSelected(-1);
  EXPECT_FALSE(s.prefs().HasKey("Money"));
  EXPECT_FALSE(s.prefs().HasKey("5FrontBumperSelected"));
  // Car 0's objects are left as they were.
  EXPECT_EQ(s.Shown(0, 0), 0);
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

TEST(TuningController, TheScreenNamesTheBrowsedPartItsPlaceAndWhetherItIsFitted) {
  BodyShop b;
  Text* category = b.w.CreateEntity("CategoryName")->AddComponent<Text>();
  Text* name = b.w.CreateEntity("PartName")->AddComponent<Text>();
  Text* count = b.w.CreateEntity("PartCount")->AddComponent<Text>();
  Text* fitLabel = b.w.CreateEntity("FitLabel")->AddComponent<Text>();
  b.tc->CategoryName = category;
  b.tc->PartName = name;
  b.tc->PartCount = count;
  b.tc->FitLabel = fitLabel;
  for (int c = 0; c < kCategories; ++c) b.tc->CategoryNames.push_back("CAT " + std::to_string(c));
  b.tc->TuningCar[0].Hoods[2].Name = "CARBON";
  b.prefs().SetInt(BoughtKey(0, 3, 2), 1);
  b.prefs().SetInt("Money", 100000);
  b.Begin();
  EXPECT_EQ(category->text, "CAT 0");
  EXPECT_EQ(name->text, "STANDARD");  // a variant 0 without a name of its own
  EXPECT_EQ(count->text, "1 / 4");
  EXPECT_EQ(fitLabel->text, "FITTED");

  b.GoToCategory(3);
  EXPECT_EQ(category->text, "CAT 3");
  b.Browse(1);
  EXPECT_EQ(name->text, "VARIANT 1");
  EXPECT_EQ(count->text, "2 / 4");
  b.Browse(2);
  EXPECT_EQ(name->text, "CARBON");
  EXPECT_EQ(count->text, "3 / 4");
  EXPECT_EQ(fitLabel->text, "FIT");  // bought, not fitted
  b.tc->SelectTuningPart();
  EXPECT_EQ(fitLabel->text, "FITTED");
  b.tc->PreviousTuningPart();
  EXPECT_EQ(fitLabel->text, "FIT");  // the fitted carbon hood is not the browsed one
  b.tc->Back();
  EXPECT_EQ(name->text, "CARBON");
  EXPECT_EQ(fitLabel->text, "FITTED");
}

TEST(TuningController, TheBalanceOnScreenFollowsTheStoreEveryFrame) {
  BodyShop b;
  b.tc->Money = 50000;  // the scene's start money
  b.Begin();
  EXPECT_EQ(b.money->text, "50000 $");
  b.prefs().SetInt("Money", 777);
  b.w.Frame(0.02f);
  EXPECT_EQ(b.money->text, "777 $");
}

TEST(TuningController, TheTurntableTurnsTheCategorysEndTowardsTheCamera) {
  BodyShop b;
  Entity* table = b.w.CreateEntity("Turntable");
  auto* facing = table->AddComponent<TurntableFacing>();
  b.tc->Turntable = facing;
  for (int c = 0; c < kCategories; ++c) b.tc->CategoryYaw.push_back(c == 1 ? 180.0f : 0.0f);
  b.Begin();
  EXPECT_FALSE(facing->Facing);  // nothing turns until the body shop asks
  b.tc->FaceCategory();
  EXPECT_TRUE(facing->Facing);
  EXPECT_FLOAT_EQ(facing->Yaw, 0);
  b.tc->NextTuningCategory();  // the rear bumper
  EXPECT_FLOAT_EQ(facing->Yaw, 180);
  for (int i = 0; i < 200; ++i) b.w.Frame(0.02f);
  const Vec3 front = table->transform().localRotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(front.z, -1, 1e-3);  // the tail towards +z
  facing->Release();
  EXPECT_FALSE(facing->Facing);
}

}  // namespace
}  // namespace kc
