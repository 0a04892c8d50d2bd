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
class Slider;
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
};

}  // namespace kc
