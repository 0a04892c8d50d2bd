// The garage menu components wired in a scene file and driven through the console, as the
// garage scene and its scenario scripts use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "garage/CarMenuManager.h"
#include "garage/CheatController.h"
#include "garage/SkipCutScene.h"
#include "platform/core/JsonCodec.h"
#include "support/ConsoleWorld.h"

namespace kc {
namespace {

// The clip slides x from 0 to 10 over 4 seconds and carries the events that drive the panels.
// Those at time 0 account for SkipButtons coming on and ShopPanel going off. Those at time 4
// account for BodyPanel and TuningGui coming on and SkipButtons going off again. Moving an event
// to another time changes what RoomMoveWithSkipAndPanels sees before and after the click.
const char* kCameraController = R"({
  "defaultState": "Showroom",
  "states": [
    {"name": "Showroom", "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0]]}]}},
    {"name": "CameraToBodyShop", "clip": {"length": 4,
      "curves": [{"property": "localPosition.x", "keys": [[0, 0], [4, 10]]}],
      "events": [{"time": 0, "function": "ActiveSkip"}, {"time": 0, "function": "ShopDeactive"},
                 {"time": 4, "function": "DestroySkip"}, {"time": 4, "function": "BodyActive"},
                 {"time": 4, "function": "CarTuningGuiActive"}]}}]})";

// Seven parameters are declared, but only anim2 has a transition, so CarMoveBodyShop is entered
// from Idle when anim2 becomes true. Its last key, x = 5, is the car position expected after the
// skip.
const char* kCarController = R"({
  "parameters": [{"name": "anim1"}, {"name": "anim2"}, {"name": "anim3"}, {"name": "anim4"},
                 {"name": "anim5"}, {"name": "anim6"}, {"name": "anim7"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0]]}]}},
    {"name": "CarMoveBodyShop", "clip": {"length": 4, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [4, 5]]}]}}],
  "transitions": [{"from": "Idle", "to": "CarMoveBodyShop", "conditions": [{"param": "anim2", "is": true}]}]})";

// A "#" value refers to an entity by its id and an "@" value to an asset file, while the console
// commands use paths built from the names, such as /Canvas/SkipButtons/SkipBody. Renaming an
// entity therefore breaks the tests' commands, and changing an id breaks the references. The
// panels that the tests expect to open start with "active": false, so that finding them active
// later proves something.
const char* kScene = R"({"entities": [
  {"id": "rig", "name": "CameraRig",
   "components": [
     {"type": "Animator", "fields": {"controller": "@animations/garage_camera.controller.json", "keepStateOnDisable": true}},
     {"type": "AcitveorDeacCall", "fields": {
        "BodyShopActive": "#bodyPanel", "ShopRoomDeactive": "#shopPanel", "CarTuningGui": "#tuningGui",
        "SkipButtons": "#skipButtons", "MainCamera": "#mainCam"}}],
   "children": [{"id": "mainCam", "name": "MainCamera"}]},
  {"id": "car", "name": "Car",
   "components": [
     {"type": "Animator", "fields": {"controller": "@animations/garage_car.controller.json"}},
     {"type": "anima5", "fields": {"animator": "#car"}},
     {"type": "ButtonObjActivator", "fields": {"Object0": "#head", "PopUpHeadLights": []}}],
   "children": [{"id": "head", "name": "HeadLight", "active": false}]},
  {"name": "Menu", "components": [{"type": "CarMenuManager", "fields": {"CarAnim": ["#car"], "CarCanvasClose": ["#close"]}}]},
  {"id": "skip", "name": "Skip", "components": [{"type": "SkipCutScene", "fields": {"AnimCamera": "#rig", "CarAnim": ["#car"]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "shopPanel", "name": "ShopPanel"},
    {"id": "bodyPanel", "name": "BodyPanel", "active": false},
    {"id": "tuningGui", "name": "TuningGui", "active": false},
    {"id": "skipButtons", "name": "SkipButtons", "active": false, "children": [
      {"name": "SkipBody", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "#skip", "call": "SkipCutScene.SkipToBody"},
        {"target": "#skip", "call": "SkipCutScene.SkipCarToBody"}]}}]}]},
    {"id": "close", "name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "#shopPanel", "call": "SetActive", "arg": false}]}}]},
    {"id": "cheatUI", "name": "CheatUI", "active": false, "children": [
      {"id": "cheatField", "name": "CheatField", "components": [{"type": "InputField"}]}]},
    {"id": "menuCanvas", "name": "MenuCanvas", "active": false}]},
  {"name": "Cheats", "components": [{"type": "CheatController", "fields": {
     "CheatUI": "#cheatUI", "CheatField": "#cheatField", "MenuCanvas": "#menuCanvas", "moneyToAdd": 2500}}]}]})";

class GarageMenusScene : public ::testing::Test, public test::ConsoleWorld {
 protected:
  GarageMenusScene() : ConsoleWorld("garage-menus") {}
  // The scene list, the scene and both controllers have to be written before the load, because the
  // scene refers to the controllers by path.
  void SetUp() override {
    assets.Write("scenes/build.json", R"({"scenes": ["TuningScene"]})");
    assets.Write("scenes/TuningScene.json", kScene);
    assets.Write("animations/garage_camera.controller.json", kCameraController);
    assets.Write("animations/garage_car.controller.json", kCarController);
    World::Options o = assets.Options();
    o.seed = 0;  // from the clock, as the game
    Start(o);
    Ok("load TuningScene");
  }
};

// None of the three values read at the end is set in kScene, so they come from the components
// themselves. The cheat test relies on the first one when it types the money code.
TEST_F(GarageMenusScene, TheConsoleFindsEachMenuComponentOnce) {
  for (const char* type : {"CarMenuManager", "AcitveorDeacCall", "SkipCutScene", "CheatController"}) {
    Json j = Ok(std::string("find component ") + type);
    EXPECT_EQ(j["paths"].size(), 1u) << type;
  }
  EXPECT_EQ(Value("get /Cheats CheatController.CodeAddMoney"), "CoinsRainNow");
  EXPECT_EQ(Value("get /Cheats CheatController.SceneToReload"), "TuningScene");
  EXPECT_EQ(Value("get /Car anima5.anim7"), false);
}

// Showroom to body shop: the car and camera moves start from the menu, the skip button
// ends both, and the move's end events bring up the body shop's panels.
TEST_F(GarageMenusScene, RoomMoveWithSkipAndPanels) {
  Ok("call /Menu CarMenuManager.CarAnim2");
  // The camera controller has no transitions, so its state is played by name, whereas the car gets
  // there through the menu call and the anim2 transition.
  Ok("call /CameraRig Animator.Play CameraToBodyShop");
  // Three frames are enough for the time-0 events and the car's transition, but not for the clip's
  // end, which is why BodyPanel must still be off.
  Ok("frames 3");
  EXPECT_EQ(Value("get /Canvas/SkipButtons active"), true);
  EXPECT_EQ(Value("get /Canvas/ShopPanel active"), false);
  EXPECT_EQ(Value("animator /Car")["state"], "CarMoveBodyShop");
  EXPECT_EQ(Value("get /Canvas/BodyPanel active"), false);

  // The button's onClick holds two calls on the Skip entity, SkipToBody and SkipCarToBody. Both
  // are needed: the position checks below cover the camera rig and the car separately.
  Json click = Ok("click /Canvas/SkipButtons/SkipBody");
  EXPECT_EQ(click["clicked"], true);
  // A single frame after the click, both objects stand at their clips' last keys, 10 and 5. The
  // time-4 events must have taken effect too, because a skip that only moved the objects would
  // leave BodyPanel off.
  Ok("frames 1");
  EXPECT_EQ(Value("get /CameraRig position")[0], 10);
  EXPECT_EQ(Value("get /Car position")[0], 5);
  EXPECT_EQ(Value("get /Canvas/BodyPanel active"), true);
  EXPECT_EQ(Value("get /Canvas/TuningGui active"), true);
  EXPECT_EQ(Value("get /Canvas/SkipButtons active"), false);
}

TEST_F(GarageMenusScene, CheatConsoleThroughKeysAndTyping) {
  Ok("key down LeftControl");
  // The tap comes while LeftControl is held, and the frame runs before the release, so both keys
  // are down together when the components update.
  Ok("key tap Backslash");
  Ok("frames 1");
  Ok("key up LeftControl");
  EXPECT_EQ(Value("get /Canvas/CheatUI active"), true);
  EXPECT_EQ(Value("get /Canvas/MenuCanvas active"), true);
  EXPECT_EQ(Ok("type /Canvas/CheatUI/CheatField \"GoodTricks :P\"")["typed"], true);
  Ok("key tap Return");
  Ok("frames 2");
  EXPECT_EQ(Value("text /Canvas/CheatUI/CheatField"), "Ok, This Works.");

  // The amount added is moneyToAdd from kScene, so 1000 + 2500 gives 3500. Unlike the first code,
  // which leaves its reply in the field, this one also closes the panel.
  Ok("pref set int Money 1000");
  Ok("type /Canvas/CheatUI/CheatField \"CoinsRainNow\"");
  Ok("key tap Return");
  Ok("frames 2");
  EXPECT_EQ(Value("pref get int Money"), 3500);
  EXPECT_EQ(Value("get /Canvas/CheatUI active"), false);

  // The menu's fields don't name the light. In the scene data the link goes from CarAnim to the
  // car, whose ButtonObjActivator holds HeadLight as Object0.
  Ok("call /Menu CarMenuManager.CarLightOn");
  EXPECT_EQ(Value("get /Car/HeadLight active"), true);
  // ShopPanel goes off through the Close button listed in CarCanvasClose, whose onClick
  // deactivates it. No camera move runs in this test, so no clip event could have hidden it.
  Ok("call /Menu CarMenuManager.UseButtonClose");
  EXPECT_EQ(Value("get /Canvas/ShopPanel active"), false);
}

}  // namespace
}  // namespace kc
