// A small garage written as a scene file, as the integrator writes the real one: the
// catalogue, body-kit screen and kit screens with their records and references are read
// from JSON and driven through the console, as a designer or a scenario script would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {
namespace {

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

struct GarageScene : ::testing::Test {
  std::string root;
  std::unique_ptr<World> w;
  std::unique_ptr<Console> console;

  void SetUp() override {
    const char* base = std::getenv("KC_TEST_TMP");
    root = (std::filesystem::path(base ? base : "/tmp") / ("garage-scene-" + std::to_string(::getpid())))
               .string();
    std::filesystem::create_directories(root + "/scenes");
    std::ofstream(root + "/scenes/build.json") << R"({"scenes": ["Garage"]})";
    std::ofstream(root + "/scenes/Garage.json") << kGarage;
    World::Options o;
    o.assetRoot = root;
    o.seed = 1;
    w = std::make_unique<World>(o);
    console = std::make_unique<Console>(*w);
  }
  void TearDown() override {
    console.reset();
    w.reset();
    std::filesystem::remove_all(root);
  }
  // Runs a command that must succeed and returns its value (null for actions).
  Json Run(const std::string& line) {
    Json answer = Json::parse(console->Execute(line));
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer.contains("value") ? answer["value"] : Json();
  }
};

TEST_F(GarageScene, TheCatalogueAndTheBodyShopWorkFromTheSceneFileThroughTheConsole) {
  ASSERT_TRUE(w->scenes().LoadNow("Garage")) << w->scenes().lastError();
  Run("frames 1");
  EXPECT_EQ(Run("text /UI/Money"), "3000 $");
  EXPECT_EQ(Run("text /UI/Locked"), "Locked");
  EXPECT_EQ(Run("text /UI/Price"), "1000 $");
  EXPECT_EQ(Run("get /Garage CarSelector.TotalCar"), 2);
  EXPECT_EQ(Run("get /Car0 activeSelf"), true);
  EXPECT_EQ(Run("get /Car1 activeSelf"), false);

  Run("call /Garage CarSelector.Next");
  EXPECT_EQ(Run("text /UI/Name"), "Coupe");
  EXPECT_EQ(Run("get /Kit DecalPainterScreen.CarSelected"), 1);
  EXPECT_EQ(Run("get /Garage TuningController.TuningCarSelected"), 1);
  Run("call /Garage CarSelector.BuyFunc");  // 2500 of 3000
  EXPECT_EQ(Run("pref get int Money"), 500);
  EXPECT_EQ(Run("pref get int CarSelected"), 1);
  EXPECT_EQ(Run("text /UI/Locked"), "Unlocked");

  Run("call /Garage CarSelector.SetCarFromList 0");
  Run("call /Garage CarSelector.BuyFunc");  // 1000 of 500: refused
  EXPECT_EQ(Run("get /UI/NotMoney activeSelf"), true);
  EXPECT_EQ(Run("pref get int Money"), 500);
  Run("call /Garage CarSelector.SwitchCarList 1");
  EXPECT_EQ(Run("get /UI/All activeSelf"), false);
  EXPECT_EQ(Run("get /UI/Sedan activeSelf"), true);

  // The body shop on car 0: wheels are category 6.
  Run("pref set int Money 1000");
  Run("set /Garage TuningController.CategorySelected 6");
  Run("call /Garage TuningController.NextTuningPart");
  EXPECT_EQ(Run("get /Car0/W1/RL activeSelf"), true);
  EXPECT_EQ(Run("get /Car0/W0/RL activeSelf"), false);
  EXPECT_EQ(Run("text /UI/PartLocked"), "Locked");
  EXPECT_EQ(Run("text /UI/PartPrice"), "700 $");
  Run("call /Garage TuningController.BuyPart");
  EXPECT_EQ(Run("pref get int Money"), 300);
  EXPECT_EQ(Run("pref get int Rally_Wheels_1"), 1);
  EXPECT_EQ(Run("pref get int 0WheelSelected"), 1);
  EXPECT_EQ(Run("text /UI/PartMoney"), "300 $");
}

TEST_F(GarageScene, TheStoreCarriesTheGarageIntoANewStartOfTheScene) {
  ASSERT_TRUE(w->scenes().LoadNow("Garage")) << w->scenes().lastError();
  Run("frames 1");
  Run("call /Garage CarSelector.BuyFunc");  // car 0 for 1000
  Run("set /Garage TuningController.CategorySelected 0");
  Run("call /Garage TuningController.NextTuningPart");
  Run("call /Garage TuningController.BuyPart");  // bumper 1 for 400
  ASSERT_EQ(Run("pref get int Money"), 1600);

  ASSERT_TRUE(w->scenes().LoadNow("Garage")) << w->scenes().lastError();
  Run("frames 1");
  EXPECT_EQ(Run("text /UI/Money"), "1600 $");
  EXPECT_EQ(Run("text /UI/Locked"), "Unlocked");
  EXPECT_EQ(Run("get /Garage TuningController.FrontBumperSelected"), 1);
  EXPECT_EQ(Run("get /Car0/Bumper1 activeSelf"), true);
  EXPECT_EQ(Run("get /Car0/Bumper0 activeSelf"), false);
  EXPECT_EQ(Run("text /UI/PartLocked"), "Unlocked");
}

}  // namespace
}  // namespace kc
