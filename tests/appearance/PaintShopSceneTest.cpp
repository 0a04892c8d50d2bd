// A small paint shop written as a scene file and driven through the console, as scenario
// scripts and the integrator's garage scene do: materials and pictures are asset files,
// the pickers, sliders and plate field are wired to ChangeColor by name.
#include <filesystem>

#include "PaintFixture.h"
#include "appearance/ChangeColor.h"
#include "platform/core/JsonCodec.h"
#include "platform/kit/LiveryFiles.h"
#include "support/ConsoleWorld.h"

namespace kc::test {
namespace {

// In this scene "#id" points at an entity or a component on it, and "@path" at an asset file. The
// garage holds the car selector, audio source and ChangeColor together, so "#garage" serves
// several fields of different types. Arrays such as Mat and GMat are indexed by car, in the same
// order as the selector's car list. A binding marked dynamic passes on the control's new value, so
// moving the gloss slider to 0.25 calls SetGloss with 0.25.
const char* kScene = R"({
  "entities": [
    {"id": "m0", "name": "Model0"}, {"id": "m1", "name": "Model1"},
    {"id": "garage", "name": "Garage", "components": [
      {"type": "CarSelector", "fields": {"car": [{"name": "Alpha", "carObj": "#m0"}, {"name": "Beta", "carObj": "#m1"}],
                                         "ColorScript": "#garage"}},
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "ParticleSystem", "fields": {"playOnAwake": false}},
      {"type": "ChangeColor", "fields": {
        "Mat": ["@materials/body0.mat", "@materials/body1.mat"],
        "GMat": ["@materials/glass0.mat", "@materials/glass1.mat"],
        "w1Mat": ["@materials/wheel0.mat", "@materials/wheel1.mat"],
        "Nmat": ["@materials/neon0.mat", "@materials/neon1.mat"],
        "Livery": ["@textures/livery0.png", "@textures/livery1.png"],
        "PlateMaterial": "@materials/plate.mat",
        "Plates": ["@textures/plate0.png", "@textures/plate1.png", "@textures/plate2.png"],
        "PlateTexts": ["#plate0", "#plate1"],
        "Decals": ["@textures/decal0.png", "@textures/decal1.png"],
        "CompleteAlpha": "@textures/alpha.png",
        "CarColorPicker": "#bodyPicker", "WindowsColorPicker": "#glassPicker",
        "WheelColorPicker": "#wheelPicker", "NeonColorPicker": "#neonPicker",
        "CarGloss": "#gloss", "GlassAslider": "#glassA", "NeonPulseSlider": "#pulse",
        "PlateTextText": "#plateField", "SectionText": "#section",
        "BodySection": "#bodySection", "DetailsSection": "#detailsSection",
        "PaintPanel": "#paintCanvas",
        "AuSource": "#garage", "ButtonSound": "@sounds/click.wav"}}]},
    {"id": "plate0", "name": "Plate0", "components": [{"type": "TextMesh"}]},
    {"id": "plate1", "name": "Plate1", "components": [{"type": "TextMesh"}]},
    {"id": "paintCanvas", "name": "PaintCanvas", "components": [
      {"type": "Canvas"},
      {"type": "PaintCanvasMenu", "fields": {"BodyPaintPanel": "#bodyPanel", "RimPaintPanel": "#rimPanel",
                                             "WindowsPaintPanel": "#windowsPanel", "NeonPaintPanel": "#neonPanel"}}],
     "children": [
      {"id": "bodyPanel", "name": "BodyPanel", "children": [
        {"id": "bodyPicker", "name": "Picker", "components": [{"type": "RectTransformUI"}, {"type": "ColorPicker"}]},
        {"id": "gloss", "name": "Gloss", "components": [{"type": "RectTransformUI"},
          {"type": "Slider", "fields": {"onValueChanged": [{"target": "#garage", "call": "ChangeColor.SetGloss", "dynamic": true}]}}]}]},
      {"id": "rimPanel", "name": "RimPanel", "active": false, "children": [
        {"id": "wheelPicker", "name": "Picker", "components": [{"type": "RectTransformUI"}, {"type": "ColorPicker"}]}]},
      {"id": "windowsPanel", "name": "WindowsPanel", "active": false, "children": [
        {"id": "glassPicker", "name": "Picker", "components": [{"type": "RectTransformUI"}, {"type": "ColorPicker"}]},
        {"id": "glassA", "name": "GlassA", "components": [{"type": "RectTransformUI"},
          {"type": "Slider", "fields": {"minValue": 0.5, "maxValue": 1,
                                         "onValueChanged": [{"target": "#garage", "call": "ChangeColor.SetGlassA", "dynamic": true}]}}]}]},
      {"id": "neonPanel", "name": "NeonPanel", "active": false, "children": [
        {"id": "neonPicker", "name": "Picker", "components": [{"type": "RectTransformUI"}, {"type": "ColorPicker"}]},
        {"id": "pulse", "name": "Pulse", "components": [{"type": "RectTransformUI"},
          {"type": "Slider", "fields": {"maxValue": 3,
                                         "onValueChanged": [{"target": "#garage", "call": "ChangeColor.SetNeonPulseSpeed", "dynamic": true}]}}]}]},
      {"id": "section", "name": "SectionText", "components": [{"type": "RectTransformUI"}, {"type": "Text", "fields": {"text": "Body"}}]},
      {"id": "bodySection", "name": "BodySection"},
      {"id": "detailsSection", "name": "DetailsSection", "active": false, "children": [
        {"id": "plateField", "name": "PlateField", "components": [{"type": "RectTransformUI"}, {"type": "InputField", "fields": {
          "characterLimit": 8,
          "onValueChanged": [{"target": "#garage", "call": "ChangeColor.PlateText", "dynamic": true}]}}]}]}
     ]}
  ]
})";

// Writes a whole asset folder for each test and starts the world on it. The files must exist
// before the scene is loaded, since its fields name them by path.
class PaintShopScene : public ::testing::Test, public ConsoleWorld {
 protected:
  PaintShopScene() : ConsoleWorld("paint-shop") {}
  void SetUp() override {
    // The folders come first because the files below are written straight into them.
    for (const char* d : {"scenes", "materials", "textures", "sounds", "save"})
      std::filesystem::create_directories(assets / d);
    assets.Write("scenes/build.json", R"({"scenes": ["PaintShop"]})");
    assets.Write("scenes/PaintShop.json", kScene);
    // Only the shader is written, so any colour a test reads comes from the shader's defaults or
    // from ChangeColor.
    auto mat = [&](const std::string& name, const char* shader) {
      assets.Write("materials/" + name + ".mat", std::string(R"({"shader": ")") + shader + R"("})");
    };
    // One set of materials for each of the two cars, with the car's index as the suffix.
    for (int i = 0; i < 2; ++i) {
      std::string n = std::to_string(i);
      mat("body" + n, "Kitcar/Car Paint");
      mat("glass" + n, "Kitcar/Car Glass");
      mat("wheel" + n, "Standard");
      mat("neon" + n, "Projector/Light");
    }
    mat("plate", "Standard");
    // Each picture gets its own size, so no two share dimensions: liveries 2 and 3, plates 4 to 6,
    // decals 8 and 9, alpha 1. A failed ASSERT here leaves only this lambda, so SetUp would carry
    // on after it.
    auto pic = [&](const std::string& name, int size) {
      ASSERT_TRUE(Texture(size, size, Texture::Format::RGBA8, Color::White()).SavePNG(assets / ("textures/" + name + ".png")));
    };
    pic("livery0", 2);
    pic("livery1", 3);
    for (int i = 0; i < 3; ++i) pic("plate" + std::to_string(i), 4 + i);
    pic("decal0", 8);
    pic("decal1", 9);
    pic("alpha", 1);
    World::Options o = assets.Options();
    // Saved data goes to its own folder, apart from the assets; the custom livery below is written
    // under it.
    o.dataDir = assets / "save";
    Start(o);
  }
};

// One long session in which each step builds on the state left by the earlier ones, so the
// commands cannot be reordered freely.
TEST_F(PaintShopScene, PaintConfirmBrowseAndReloadThroughTheConsole) {
  Ok("load PaintShop");
  // Nothing is stored yet, so these are the defaults for an unpainted car: black body,
  // half-transparent black glass, the alpha picture in place of a decal, the first plate and the
  // text "KRVT".
  EXPECT_EQ(Value("material get materials/body0.mat _Color"), Json::array({0, 0, 0, 1}));
  EXPECT_EQ(Value("material get materials/glass0.mat _Color"), Json::array({0, 0, 0, 0.5}));
  EXPECT_EQ(Value("material get materials/glass0.mat _DecalsLayer"), "@textures/alpha.png");
  EXPECT_EQ(Value("material get materials/plate.mat _MainTex"), "@textures/plate0.png");
  EXPECT_EQ(Value("text /Plate0"), "KRVT");
  EXPECT_EQ(Value("get /PaintCanvas/BodyPanel/Gloss Slider.value"), 0.95);

  // Paint through the controls, as a player would.
  Ok("call /PaintCanvas/BodyPanel/Picker ColorPicker.SetColor [1,0.5,0,1]");
  // 0.25 has an exact binary form, so the gloss can be compared for equality further down. The
  // glass alpha of 0.3 has none and needs a tolerance.
  Ok("call /PaintCanvas/BodyPanel/Gloss Slider.SetValue 0.25");
  Ok("call /PaintCanvas PaintCanvasMenu.switchmenu 2");
  EXPECT_EQ(Value("get /PaintCanvas/WindowsPanel active"), true);
  EXPECT_EQ(Value("get /PaintCanvas/BodyPanel active"), false);
  // The fourth number sets the glass alpha. It lies below the glass slider's minimum of 0.5, which
  // matters when this car is shown again at the end.
  Ok("call /PaintCanvas/WindowsPanel/Picker ColorPicker.SetColor [0,0,1,0.3]");
  EXPECT_NEAR(Value("material get materials/glass0.mat _Color")[3].get<float>(), 0.3f, 1e-6f);
  // Moves from Body to Details, which activates the section holding the plate field before text is
  // typed into it.
  Ok("call /Garage ChangeColor.NextSection");
  EXPECT_EQ(Value("text /PaintCanvas/SectionText"), "Details");
  EXPECT_EQ(Value("get /PaintCanvas/DetailsSection active"), true);
  // The inner quotes keep the space inside one argument. The five characters fit the field's limit
  // of 8, and the field's binding hands the text to the plate of the selected car.
  EXPECT_EQ(Ok("type /PaintCanvas/DetailsSection/PlateField \"KC 77\"")["typed"], true);
  EXPECT_EQ(Value("text /Plate0"), "KC 77");
  // Stepping back from plate 0 wraps round to the last of the three, index 2.
  Ok("call /Garage ChangeColor.PlatePrevious");
  // Steps from index 0 to 1, so the glass goes from the alpha picture straight to decal1 and
  // decal0 is not shown.
  Ok("call /Garage ChangeColor.decalNext");
  EXPECT_EQ(Value("material get materials/plate.mat _MainTex"), "@textures/plate2.png");
  EXPECT_EQ(Value("material get materials/glass0.mat _DecalsLayer"), "@textures/decal1.png");
  EXPECT_EQ(Value("material get materials/body0.mat _Color"), Json::array({1, 0.5, 0, 1}));
  EXPECT_EQ(Value("material get materials/body0.mat _Glossiness"), 0.25);
  // The fallback of -1 comes back because the key does not exist: painting changes the materials
  // at once but stores nothing until it is confirmed.
  EXPECT_EQ(Value("pref get float 0RedMat -1"), -1);
  Ok("call /Garage ChangeColor.ConfirmColor");
  // The car index goes in front of the paint keys, as in "0RedMat", but at the end of the plate
  // and decal keys, as in "Plate0". A renamed key would no longer find paint that was saved
  // earlier.
  EXPECT_EQ(Value("pref get float 0RedMat"), 1);
  EXPECT_NEAR(Value("pref get float 0GlassA").get<float>(), 0.3f, 1e-6f);
  EXPECT_EQ(Value("pref get string Plate_Text0"), "KC 77");
  EXPECT_EQ(Value("pref get int Plate0"), 2);
  EXPECT_EQ(Value("pref get int WindShield_Decal0"), 1);
  EXPECT_EQ(Value("sound /Garage")["clip"], "@sounds/click.wav");

  // The catalogue hands the next car over; a custom livery saved for it loads.
  EXPECT_EQ(Value("livery save 1 2 [0,1,0,1]"), world().options().dataDir + "/Livery/Livery_12.png");
  // Stored before the selector moves on, because car 1's livery is chosen when that car is taken
  // over.
  Ok("pref set int 1Livery 101");
  Ok("call /Garage CarSelector.Next");
  EXPECT_EQ(Value("get /Garage ChangeColor.CarSelected"), 1);
  // A texture loaded from the saved file reports its size; a livery from the scene's list would
  // report its asset path.
  EXPECT_EQ(Value("material get materials/body1.mat _MainTex"), "runtime 256x256");
  // Car 1 has no stored plate text, so it gets the default rather than the text typed for car 0.
  EXPECT_EQ(Value("text /Plate1"), "KRVT");

  // Neon pulse on car 1 through the slider.
  Ok("call /PaintCanvas PaintCanvasMenu.switchmenu 3");
  // Pure blue, so the pulse can be followed in the blue channel alone.
  Ok("call /PaintCanvas/NeonPanel/Picker ColorPicker.SetColor [0,0,1,1]");
  Ok("call /PaintCanvas/NeonPanel/Pulse Slider.SetValue 1");
  EXPECT_EQ(Value("get /Garage ChangeColor.IsPulseAnimation"), true);
  Ok("framelen 0.05");
  // Ten frames of 0.05 s make half a second. At speed 1 that moves the intensity by about 0.5, to
  // the middle of its range, and the wide band below allows for a few steps either way.
  Ok("frames 10");
  const float b = Value("material get materials/neon1.mat _Color")[2].get<float>();
  EXPECT_GT(b, 0.3f);
  EXPECT_LT(b, 0.7f);
  // Speed 0 ends the pulse and puts the picked colour back in full, instead of leaving the neon at
  // whatever brightness it had reached.
  Ok("call /PaintCanvas/NeonPanel/Pulse Slider.SetValue 0");
  EXPECT_EQ(Value("material get materials/neon1.mat _Color"), Json::array({0, 0, 1, 1}));

  // Back to car 0: its confirmed paint.
  Ok("call /Garage CarSelector.Previous");
  // The value comes back from the confirmed preferences, since car 1's glass was shown in between.
  EXPECT_NEAR(Value("get /Garage ChangeColor.gA").get<float>(), 0.3f, 1e-6f);
  // The slider cannot show 0.3 and stops at its minimum of 0.5. The glass alpha above stays at
  // 0.3, so the clamped value must not be written back to it.
  EXPECT_EQ(Value("get /PaintCanvas/WindowsPanel/GlassA Slider.value"), 0.5);
  EXPECT_EQ(Value("text /Plate0"), "KC 77");
}

}  // namespace
}  // namespace kc::test
