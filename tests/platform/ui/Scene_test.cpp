// A HUD written as a scene file, driven through the console as scenario scripts do.
#include <stb/stb_image_write.h>

#include <filesystem>

#include "UiFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/ConsoleWorld.h"

namespace kc::test {
namespace {

// Loads a HUD from JSON and plays it through console commands, then through injected mouse input.
// SetUp writes the scene and its textures before the world starts; the test then loads the scene
// and keeps one Sink object as witness, since the button, slider and input field are all bound to
// its Clicks component. In the JSON, "#" refers to an entity by its id, even one declared further
// down such as "#fill", and "@" names an asset. The steps build on each other: Sink's counters are
// never reset, so expected values are running totals.
const char* kHud = R"({
  "entities": [
    {"id": "sink", "name": "Sink", "components": [{"type": "Clicks"}]},
    {"name": "DriveCanvas", "components": [
        {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [400, 300]}}],
     "children": [
       {"name": "SceneUI", "components": [
           {"type": "RectTransformUI", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "CanvasGroup", "fields": {"alpha": 1, "blocksRaycasts": true}}],
        "children": [
          {"name": "MapButton", "components": [
              {"type": "RectTransformUI", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                     "anchoredPosition": [-10, -10], "sizeDelta": [60, 30]}},
              {"type": "Image", "fields": {"sprite": "@textures/red.png", "color": [1, 1, 1, 1]}},
              {"type": "Button", "fields": {"onClick": [{"target": "#sink", "call": "Clicks.Add", "arg": 3}]}}],
           "children": [{"name": "Caption", "components": [
              {"type": "Text", "fields": {"text": "Map", "fontSize": 12, "alignment": 4}}]}]},
          {"id": "gloss", "name": "Gloss", "components": [
              {"type": "RectTransformUI", "fields": {"sizeDelta": [200, 20]}},
              {"type": "Image", "fields": {"sprite": "@textures/broken.png"}},
              {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.95, "fillRect": "#fill",
                  "onValueChanged": [{"target": "#sink", "call": "Clicks.TakeFloat", "dynamic": true}]}}],
           "children": [{"name": "FillArea", "children": [{"id": "fill", "name": "Fill", "components": [
              {"type": "RectTransformUI"}, {"type": "Image", "fields": {"color": "#00ff00"}}]}]}]},
          {"name": "Plate", "components": [
              {"type": "RectTransformUI", "fields": {"anchoredPosition": [0, -60], "sizeDelta": [120, 24]}},
              {"type": "Image"},
              {"type": "InputField", "fields": {"characterLimit": 8, "textComponent": "#plateText", "text": "KRVT",
                  "onValueChanged": [{"target": "#sink", "call": "Clicks.TakeText", "dynamic": true}]}}],
           "children": [{"id": "plateText", "name": "Text", "components": [{"type": "Text"}]}]}
        ]}
     ]}
  ]
})";

// The world comes from ConsoleWorld, so a test sees just the files written here and whatever its
// commands load.
class SceneHud : public ::testing::Test, public ConsoleWorld {
 protected:
  SceneHud() : ConsoleWorld("ui-scene") {}
  void SetUp() override {
    // Lists the scene by name, and the file written next carries the same name; the load command
    // uses it too.
    assets.Write("scenes/build.json", R"({"scenes": ["Hud"]})");
    assets.Write("scenes/Hud.json", kHud);
    // Four opaque red RGBA pixels, which makes a 2 x 2 picture with rows of 8 bytes, the stride
    // passed below.
    const unsigned char red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    // stbi_write_png does not create missing directories and would return 0.
    std::filesystem::create_directories(assets / "textures");
    ASSERT_NE(stbi_write_png((assets / "textures/red.png").c_str(), 2, 2, 4, red, 8), 0);
    // Starts with the PNG signature but has no valid data after it, so the file is found and then
    // fails to decode, unlike a missing file.
    assets.Write("textures/broken.png", "\x89PNG\r\n\x1a\nnot really");
    Start();
    // Twice the canvas's reference resolution of 400 x 300, so one canvas unit covers two screen
    // pixels.
    world().screen().width = 800;
    world().screen().height = 600;
  }
  std::string Run(const std::string& line) { return Execute(line); }
};

TEST_F(SceneHud, LoadsAndAnswersTheConsoleLikeAPlayer) {
  // Stops the test at once on failure, as all the paths below need the loaded scene.
  ASSERT_EQ(Run("load Hud"), R"({"ok":true})");
  auto* sink = world().Find("Sink")->GetComponent<Clicks>();
  ASSERT_NE(sink, nullptr);

  EXPECT_EQ(Run("click /DriveCanvas/SceneUI/MapButton"), R"({"ok":true,"clicked":true})");
  // The binding's "arg" of 3 is what reaches Clicks.Add, so each successful click adds 3.
  EXPECT_EQ(sink->added, 3);
  EXPECT_EQ(Run("text /DriveCanvas/SceneUI/MapButton/Caption"), R"({"ok":true,"value":"Map"})");
  EXPECT_EQ(Run("get /DriveCanvas/SceneUI/MapButton Image.sprite"),
            R"({"ok":true,"value":"@textures/red.png"})");
  auto* img = world().FindByPath("/DriveCanvas/SceneUI/MapButton")->GetComponent<Image>();
  ASSERT_TRUE(img->sprite);
  // Size and first byte match the PNG written in SetUp, so the picture itself was decoded and not
  // replaced by a placeholder.
  EXPECT_EQ(img->sprite->width(), 2);
  EXPECT_EQ(img->sprite->data()[0], 255);

  // The broken picture stands in as a placeholder, with a log line naming it.
  auto* broken = world().FindByPath("/DriveCanvas/SceneUI/Gloss")->GetComponent<Image>();
  ASSERT_TRUE(broken->sprite);
  EXPECT_TRUE(broken->sprite->isPlaceholder());
  bool named = false;
  for (const LogLine& l : world().log().Lines()) named = named || l.text.find("broken.png") != std::string::npos;
  EXPECT_TRUE(named);

  // The slider shows its loaded value; a change reaches the bound handler.
  auto* fill = world().FindByPath("/DriveCanvas/SceneUI/Gloss/FillArea/Fill")->GetComponent<RectTransformUI>();
  // The slider shows its value through the fill's right anchor: (0.95 - 0) / (1 - 0) = 0.95.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.95f);
  // Applying the loaded value must not fire onValueChanged; just the later SetValue does.
  EXPECT_TRUE(sink->floats.empty());
  Run("call /DriveCanvas/SceneUI/Gloss Slider.SetValue 0.5");
  EXPECT_EQ(sink->floats, (std::vector<float>{0.5f}));

  // The input field shows its text; typing goes through its limit and change event.
  EXPECT_EQ(Run("text /DriveCanvas/SceneUI/Plate/Text"), R"({"ok":true,"value":"KRVT"})");
  // Nine characters against a limit of 8, so the final Y is dropped. The typed text replaces
  // "KRVT" and is not appended to it.
  EXPECT_EQ(Run(R"(type /DriveCanvas/SceneUI/Plate "BA 123 XY")"), R"({"ok":true,"typed":true})");
  EXPECT_EQ(Run("get /DriveCanvas/SceneUI/Plate InputField.text"), R"({"ok":true,"value":"BA 123 X"})");
  // One event for the whole typed text, carrying the shortened version, and not one per character.
  EXPECT_EQ(sink->texts, (std::vector<std::string>{"BA 123 X"}));

  // Hiding the scene controls as the HUD fader does: still clickable; untouchable: not.
  Run("set /DriveCanvas/SceneUI CanvasGroup.alpha 0");
  EXPECT_EQ(Run("click /DriveCanvas/SceneUI/MapButton"), R"({"ok":true,"clicked":true})");
  Run("set /DriveCanvas/SceneUI CanvasGroup.blocksRaycasts false");
  EXPECT_EQ(Run("click /DriveCanvas/SceneUI/MapButton"), R"({"ok":true,"clicked":false})");
  // The group's raycast setting stops typing as well as clicking.
  EXPECT_EQ(Run(R"(type /DriveCanvas/SceneUI/Plate "X")"), R"({"ok":true,"typed":false})");
  // 3 from the first click and 3 from the one at alpha 0; the refused click added nothing.
  EXPECT_EQ(sink->added, 6);

  // The map button sits in the top-right corner of the scaled canvas (factor 2 here).
  Run("set /DriveCanvas/SceneUI CanvasGroup.blocksRaycasts true");
  // The group's alpha is still 0 here, so this also shows that a real press reaches an invisible
  // button.
  auto& in = world().System<Input>();
  // The button's centre in pixels. Its 10-unit margin becomes 20, and half of its 60 x 30 size
  // becomes 60 x 30, which gives (720, 550).
  in.InjectMouseButtonAt(0, true, {800 - 20 - 60, 600 - 20 - 30});
  // Runs a frame between press and release, so that the interface handles them one after the
  // other.
  Run("frames 1");
  in.InjectMouseButton(0, false);
  Run("frames 1");
  EXPECT_EQ(sink->added, 9);
}

}  // namespace
}  // namespace kc::test
