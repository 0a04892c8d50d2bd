// A small garage written as a scene file, as the integrator writes the real one: the
// catalogue, body-kit screen and kit screens with their records and references are read
// from JSON and driven through the console, as a designer or a scenario script would.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneManager.h"
#include "support/ConsoleWorld.h"

namespace kc {
namespace {

// The prices are chosen against StartMoney: 3000 pays for the Coupe at 2500 but then not for the
// Rally at 1000. The first bumper and wheel set of the Rally have no Price, and the tests buy the
// second of each. A reference such as "#car0/W1/FR" goes from an id down through child names. The
// selector and the body shop write to separate texts for lock, price and money, but share
// NotMoney.
const char* kGarage = R"({"entities": [
  {"id": "garage", "name": "Garage", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "CarSelector", "fields": {
      "car": [
        {"name": "Rally", "carObj": "#car0", "price": 1000, "Torque": 300, "HorsePower": 200, "BrakeTorque": 900},
        {"name": "Coupe", "carObj": "#car1", "price": 2500, "Torque": 400, "HorsePower": 350, "BrakeTorque": 800}],
      "Locked": "#ui/Locked", "CarName": "#ui/Name", "CarPrice": "#ui/Price", "MoneyText": "#ui/Money",
      "Buy": "#ui/Buy", "Select": "#ui/Select", "NotMoney": "#ui/NotMoney",
      "BodyScript": "#garage", "DetailsScript": "#kit", "PerformanceScript": "#kit", "DecalsSystemScript": "#kit",
      "StartMoney": 3000, "ALLMenu": "#ui/All", "SedanMenu": "#ui/Sedan"}},
    {"type": "TuningController", "fields": {
      "TuningCar": [
        {"CarName": "Rally",
         "FrontBumpers": [{"FrontBumper": "#car0/Bumper0"}, {"FrontBumper": "#car0/Bumper1", "Price": 400}],
         "Wheels": [{"WheelFR": "#car0/W0/FR", "WheelRR": "#car0/W0/RR", "WheelFL": "#car0/W0/FL", "WheelRL": "#car0/W0/RL"},
                    {"WheelFR": "#car0/W1/FR", "WheelRR": "#car0/W1/RR", "WheelFL": "#car0/W1/FL", "WheelRL": "#car0/W1/RL",
                     "Price": 700}]},
        {"CarName": "Coupe", "FrontBumpers": [{"FrontBumper": "#car1/Bumper0"}]}],
      "Locked": "#ui/PartLocked", "PartPrice": "#ui/PartPrice", "MoneyText": "#ui/PartMoney",
      "Buy": "#ui/BuyPart", "Fit": "#ui/Fit", "NotMoney": "#ui/NotMoney"}}]},
  {"id": "kit", "name": "Kit", "components": [
    {"type": "WheelAlignmentScreen"}, {"type": "PerformanceUpgradeScreen"}, {"type": "DecalPainterScreen"}]},
  {"id": "car0", "name": "Car0", "children": [
    {"name": "Bumper0"}, {"name": "Bumper1"},
    {"name": "W0", "children": [{"name": "FR"}, {"name": "RR"}, {"name": "FL"}, {"name": "RL"}]},
    {"name": "W1", "children": [{"name": "FR"}, {"name": "RR"}, {"name": "FL"}, {"name": "RL"}]}]},
  {"id": "car1", "name": "Car1", "children": [{"name": "Bumper0"}]},
  {"id": "ui", "name": "UI", "children": [
    {"name": "Locked", "components": [{"type": "Text"}]}, {"name": "Name", "components": [{"type": "Text"}]},
    {"name": "Price", "components": [{"type": "Text"}]}, {"name": "Money", "components": [{"type": "Text"}]},
    {"name": "PartLocked", "components": [{"type": "Text"}]}, {"name": "PartPrice", "components": [{"type": "Text"}]},
    {"name": "PartMoney", "components": [{"type": "Text"}]},
    {"name": "Buy"}, {"name": "Select"}, {"name": "NotMoney", "active": false}, {"name": "BuyPart"}, {"name": "Fit"},
    {"name": "All"}, {"name": "Sedan"}]}
]})";

struct GarageScene : ::testing::Test, test::ConsoleWorld {
  GarageScene() : ConsoleWorld("garage-scene") {}
  // SetUp only writes the files and starts the world. Each test loads the scene itself, which lets
  // the second one load it twice.
  void SetUp() override {
    assets.Write("scenes/build.json", R"({"scenes": ["Garage"]})");
    assets.Write("scenes/Garage.json", kGarage);
    Start();
  }
};

TEST_F(GarageScene, TheCatalogueAndTheBodyShopWorkFromTheSceneFileThroughTheConsole) {
  ASSERT_TRUE(world().scenes().LoadNow("Garage")) << world().scenes().lastError();
  // The frame lets the freshly loaded components fill in their texts before these are read.
  Ok("frames 1");
  EXPECT_EQ(Value("text /UI/Money"), "3000 $");
  EXPECT_EQ(Value("text /UI/Locked"), "Locked");
  EXPECT_EQ(Value("text /UI/Price"), "1000 $");
  EXPECT_EQ(Value("get /Garage CarSelector.TotalCar"), 2);
  EXPECT_EQ(Value("get /Car0 activeSelf"), true);
  EXPECT_EQ(Value("get /Car1 activeSelf"), false);

  // Stepping to car 1 must also reach the screens that CarSelector refers to. One on the Kit
  // entity and the body shop on its own entity are checked, since a screen left on car 0 would
  // work on the wrong car.
  Ok("call /Garage CarSelector.Next");
  EXPECT_EQ(Value("text /UI/Name"), "Coupe");
  EXPECT_EQ(Value("get /Kit DecalPainterScreen.CarSelected"), 1);
  EXPECT_EQ(Value("get /Garage TuningController.TuningCarSelected"), 1);
  Ok("call /Garage CarSelector.BuyFunc");  // 2500 of 3000
  // 3000 - 2500 leaves 500, and the purchase also stores the bought car's index as CarSelected.
  EXPECT_EQ(Value("pref get int Money"), 500);
  EXPECT_EQ(Value("pref get int CarSelected"), 1);
  EXPECT_EQ(Value("text /UI/Locked"), "Unlocked");

  // Going back to car 0, which hasn't been bought, makes the refusal testable: the store must keep
  // its 500 and the NotMoney notice must appear.
  Ok("call /Garage CarSelector.SetCarFromList 0");
  Ok("call /Garage CarSelector.BuyFunc");  // 1000 of 500: refused
  EXPECT_EQ(Value("get /UI/NotMoney activeSelf"), true);
  EXPECT_EQ(Value("pref get int Money"), 500);
  Ok("call /Garage CarSelector.SwitchCarList 1");
  EXPECT_EQ(Value("get /UI/All activeSelf"), false);
  EXPECT_EQ(Value("get /UI/Sedan activeSelf"), true);

  // The body shop on car 0: wheels are category 6.
  Ok("pref set int Money 1000");
  // The category is set as a plain field. The car is still 0 from SetCarFromList above, so the
  // part step works on the Rally's wheels.
  Ok("set /Garage TuningController.CategorySelected 6");
  // The step goes from wheel set 0 to set 1 and shows it before it is paid for, so the part text
  // still reads "Locked". One corner of each set stands for the switch.
  Ok("call /Garage TuningController.NextTuningPart");
  EXPECT_EQ(Value("get /Car0/W1/RL activeSelf"), true);
  EXPECT_EQ(Value("get /Car0/W0/RL activeSelf"), false);
  EXPECT_EQ(Value("text /UI/PartLocked"), "Locked");
  EXPECT_EQ(Value("text /UI/PartPrice"), "700 $");
  // The 700 comes off the 1000 just put in the store, not the 500 left from the car purchase, so
  // 300 remains. Two keys are written: the bought one uses the car's name, category word and
  // variant, the selected one the car's index. Renaming a car in the scene would therefore lose
  // its bought parts but keep its selection.
  Ok("call /Garage TuningController.BuyPart");
  EXPECT_EQ(Value("pref get int Money"), 300);
  EXPECT_EQ(Value("pref get int Rally_Wheels_1"), 1);
  EXPECT_EQ(Value("pref get int 0WheelSelected"), 1);
  EXPECT_EQ(Value("text /UI/PartMoney"), "300 $");
}

TEST_F(GarageScene, TheStoreCarriesTheGarageIntoANewStartOfTheScene) {
  ASSERT_TRUE(world().scenes().LoadNow("Garage")) << world().scenes().lastError();
  Ok("frames 1");
  Ok("call /Garage CarSelector.BuyFunc");  // car 0 for 1000
  Ok("set /Garage TuningController.CategorySelected 0");
  Ok("call /Garage TuningController.NextTuningPart");
  Ok("call /Garage TuningController.BuyPart");  // bumper 1 for 400
  // 3000 - 1000 - 400 gives 1600. This is an ASSERT because the checks after the reload mean
  // nothing if the purchases failed.
  ASSERT_EQ(Value("pref get int Money"), 1600);

  // Loading again in the same world replaces the entities while the preferences stay. StartMoney
  // must not be granted a second time, so the text shows 1600 and not 3000.
  ASSERT_TRUE(world().scenes().LoadNow("Garage")) << world().scenes().lastError();
  Ok("frames 1");
  EXPECT_EQ(Value("text /UI/Money"), "1600 $");
  EXPECT_EQ(Value("text /UI/Locked"), "Unlocked");
  // The scene file leaves both bumpers active, so Bumper0 being hidden shows that the stored
  // selection was applied to the car and not just read into the field.
  EXPECT_EQ(Value("get /Garage TuningController.FrontBumperSelected"), 1);
  EXPECT_EQ(Value("get /Car0/Bumper1 activeSelf"), true);
  EXPECT_EQ(Value("get /Car0/Bumper0 activeSelf"), false);
  EXPECT_EQ(Value("text /UI/PartLocked"), "Unlocked");
}

}  // namespace
}  // namespace kc
