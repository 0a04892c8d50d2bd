// The garage's car catalogue: shows one car at a time with its name, price and stat bars;
// the player browses, buys with money, selects a bought car to drive or goes back to the
// car already selected. The browsed car index is handed to the other garage screens
// through their SetCarSelected(int).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Text;
class Image;
class Slider;
class GarageNotice;
class ShowroomToys;
class AudioSource;
class AudioClip;
class TuningController;
class WheelAlignmentScreen;
class PerformanceUpgradeScreen;
class DecalPainterScreen;

// One catalogue entry; its position in the list is the car index.
struct Cars {
  std::string name;
  EntityRef carObj;  // the car's model in the garage
  int price = 0;     // money units
  bool Unlocked = false;
  float Torque = 0;
  float HorsePower = 0;
  float BrakeTorque = 0;

  static void Describe(Schema<Cars>& s);
};

// One entry of a car list on screen, so that the list shows which car is browsed and which
// cars are bought or selected.
struct CarListEntry {
  int car = 0;           // the car index the entry picks
  Ref<Image> background; // lit while the car is browsed
  EntityRef mark;        // shown while the car is browsed
  Ref<Text> price;       // the price, "OWNED" or "SELECTED"

  static void Describe(Schema<CarListEntry>& s);
};

class CarSelector : public Component {
 public:
  static constexpr int kListCount = 11;
  static constexpr int kHandOffSteps = 4;

  std::vector<Cars> car;
  Ref<Text> Locked;
  Ref<Text> CarName;
  Ref<Text> CarPrice;
  EntityRef Buy;
  EntityRef Select;
  EntityRef NotMoney;
  Ref<Slider> CarTorqueUI;
  Ref<Slider> CarHpUI;
  Ref<Slider> CarBrakeUI;
  int CarSelected = 0;  // the browsed car, not necessarily the stored selection
  int TotalCar = 0;
  int StartMoney = 50000;  // shown while the store holds no money yet
  int Money = 5000;
  Ref<Text> MoneyText;
  Ref<AudioSource> AuSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> BuySound;
  std::shared_ptr<AudioClip> NotMoneySound;
  // The paint shop; reached through its SetCarSelected operation by name.
  Ref<Component> ColorScript;
  Ref<TuningController> BodyScript;
  Ref<PerformanceUpgradeScreen> PerformanceScript;
  Ref<WheelAlignmentScreen> DetailsScript;
  Ref<DecalPainterScreen> DecalsSystemScript;
  bool AutoBuyCar = true;  // a car just bought is selected at once
  float LatencyTime = 0;   // seconds between the hand-offs to the screens; 0: all at once
  EntityRef ALLMenu, SedanMenu, CoupeMenu, CabrioMenu, CombiMenu, SportMenu, HatchbackMenu, SuvMenu,
      ClassicMenu, JapanMenu, USAMenu;
  // What the screen shows of the catalogue's state; each is optional.
  std::vector<Ref<Image>> ListTabs;       // the list tabs by list index; the shown list's is lit
  std::vector<CarListEntry> ListEntries;  // the entries of every list
  Ref<Text> SelectLabel;                  // "SELECT", or "SELECTED" on the stored selection
  Ref<Image> SelectImage;                 // the select button, dimmed on the stored selection
  Ref<GarageNotice> Notice;               // says what a purchase or a selection did
  Ref<ShowroomToys> Toys;                 // the showroom's toys, put right for each car shown
  Color ItemColor{0.12f, 0.13f, 0.16f, 0.95f};
  Color LitColor{0.24f, 0.26f, 0.31f, 1};
  Color TabColor{0.18f, 0.19f, 0.23f, 1};
  Color ActiveTabColor{1.0f, 0.54f, 0.11f, 1};
  Color SelectColor{0.16f, 0.42f, 0.85f, 1};
  Color SelectedColor{0.2f, 0.36f, 0.26f, 1};

  static void Describe(Schema<CarSelector>& s);
  void Start() override;
  void Update() override;

  void Next();
  void Previous();
  void SetCarFromList(int i);
  void SwitchCarList(int index);
  void BuyFunc();
  void SelectFunc();
  void BackFunc();
  void NotMoneyBack();
  void genBut();

  // Shows the browsed car and its texts and buttons, and the balance.
  void Refresh();
  // The list panel shown (0..10); the tabs light it.
  int shownList() const { return shownList_; }

 private:
  Cars* Entry(int index);
  void ShowOnlyModel(int index);
  void HandOff();
  void HandOffNow();
  Routine HandOffSlowly();
  // 0 wheel alignment, 1 paint shop, 2 body kit, 3 performance upgrades and decal painter.
  void HandOffStep(int step);
  void HandToPaintShop();
  void PlaySound(const std::shared_ptr<AudioClip>& clip);
  // The stored selection, or 0 (with a log line) when it names no car of this catalogue.
  int StoredSelection();
  // The stored balance on MoneyText; run every frame, so a purchase on another screen or
  // the money code shows at once.
  void ShowBalance();
  // The list tabs, the list entries and the select button as the state is now.
  void ShowMarks();

  int shownList_ = 0;
};

}  // namespace kc
