// The garage kit's performance-upgrade screen. For the car handed over by the catalogue it
// shows each kind of upgrade (engine, turbo, gearbox, brakes, suspension, tyres, weight)
// with the level fitted and the price of the next, and the car's figures with the fitted
// levels (power, top speed, 0-100 km/h, weight). Buying a level pays from "Money" and fits
// it at once: the level is stored under the kit's key (see KitKeys.h) and the car drives
// with it from the next drive on (WorkshopCarLoader).
#pragma once

#include <vector>

#include "platform/kit/Workshop.h"
#include "platform/kit/WorkshopScreen.h"

namespace kc {

class Slider;

// The stock figures of one catalogue car, and what its upgrades cost.
struct WorkshopCar {
  float PowerHp = 100;
  float Torque = 200;
  float Brake = 2000;
  float TopSpeed = 180;  // km/h, the driving car's limit
  float Mass = 1200;     // kilograms
  float PriceFactor = 1; // upgrade prices are the table's times this

  static void Describe(Schema<WorkshopCar>& s);
  StockCar stock() const { return {PowerHp, Torque, Brake, TopSpeed, Mass}; }
};

class PerformanceUpgradeScreen : public WorkshopScreen {
 public:
  std::vector<WorkshopCar> Cars;        // by car index
  std::vector<Ref<Text>> LevelTexts;    // per kind, in the table's order: "2 / 4"
  std::vector<Ref<Slider>> LevelBars;   // per kind: the fitted share of the levels
  std::vector<Ref<Text>> PriceTexts;    // per kind: the next level's price, or "MAX"
  std::vector<EntityRef> BuyButtons;    // per kind: hidden at the top level
  Ref<Text> PowerText, TopSpeedText, AccelText, WeightText;
  Ref<Slider> PowerBar, TopSpeedBar, AccelBar, WeightBar;
  bool RequireBought = true;  // only a bought car ("CarUnlocked" 1) is upgraded

  static void Describe(Schema<PerformanceUpgradeScreen>& s);
  void Start() override;

  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
  // Buys and fits the next level of that kind (0 engine .. 6 weight).
  void Buy(int kind);
  // Writes every widget from the stored levels.
  void Refresh();

  UpgradeLevels levels() const { return levels_; }
  CarFigures figures() const;

 private:
  const WorkshopCar* car() const;
  bool Owned();
  UpgradeLevels levels_{};
};

}  // namespace kc
