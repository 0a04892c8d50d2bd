// The options screens and the components that apply one option each, in small worlds:
// what a fresh install shows, each option's key and effect, the graphics quality's table
// applied to lights, cameras, particles and post effects, options that survive a restart
// of the program (a second World on the same save folder), stored values that make no
// sense, and deleting all saved data.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "driving/GameOptions.h"
#include "driving/GraphicsQuality.h"
#include "driving/MeshShadowEnable.h"
#include "driving/OptionScreens.h"
#include "driving/SceneSettingsLoader.h"
#include "driving/VolumeSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Json.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

// A menu with every indicator, page and panel of GameOptions, and a camera with a
// post-processing effect.
struct Menu {
  World& w;
  GameOptions* o = nullptr;
  Entity* cam = nullptr;
  PostProcessing* post = nullptr;
  std::map<std::string, Entity*> at;
  std::shared_ptr<AudioMixer> sfx, car;

  explicit Menu(World& world) : w(world) {
    Entity* root = w.CreateEntity("Options");
    o = root->AddComponent<GameOptions>();
    auto make = [&](const char* name, EntityRef& field) {
      Entity* e = w.CreateEntity(name, root);
      at[name] = e;
      field = e;
    };
    make("Graphics", o->GraphicsMenu);
    make("Sounds", o->SoundsMenu);
    make("GamePlay", o->GamePlayMenu);
    make("Privacy", o->PrivacyPolicyMenu);
    make("ShadowOn", o->ShadowOnIndicator);
    make("ShadowOff", o->ShadowOffIndicator);
    make("DamageOn", o->DamageOnIndicator);
    make("DamageOff", o->DamageOffIndicator);
    make("DirtOn", o->DirtOnIndicator);
    make("DirtOff", o->DirtOffIndicator);
    make("BlurOn", o->BlurOnIndicator);
    make("BlurOff", o->BlurOffIndicator);
    make("Simulator", o->SimulatorIndicator);
    make("Racing", o->RacingIndicator);
    make("Drift", o->DriftIndicator);
    make("UltraLow", o->UltraLow);
    make("Low", o->Low);
    make("Medium", o->Medium);
    make("High", o->High);
    make("PostOn", o->PostOn);
    make("PostOff", o->PostOff);
    make("Kmh", o->KmhIndicator);
    make("Mph", o->MphIndicator);
    make("Keyboard", o->KeyboardIndicator);
    make("Touch", o->TouchIndicator);
    make("Gamepad", o->GamepadIndicator);
    EntityRef blur, black;
    make("BlurPanel", blur);
    make("BlackPanel", black);
    o->BlurPanel = {blur};
    o->BlackPanels = {black};
    cam = w.CreateEntity("Camera");
    cam->AddComponent<Camera>();
    post = cam->AddComponent<PostProcessing>();
    o->PostProcessorCamera = {cam};
    sfx = AudioMixer::FromJson(
        Json::parse(R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}],
                                               "exposed": [{"name": "volumeSFX", "group": "SFX"}]})"),
        "sfx");
    car = AudioMixer::FromJson(
        Json::parse(
            R"({"groups": [{"name": "Master"}], "exposed": [{"name": "volume", "group": "Master"}]})"),
        "car");
    o->sfxmixer = sfx;
    o->carmixer = car;
  }
  bool On(const char* name) const { return at.at(name)->activeSelf(); }
  // The shown one of a set of indicators; "" when not exactly one is.
  std::string Shown(const std::vector<const char*>& names) const {
    std::string found;
    int n = 0;
    for (const char* s : names)
      if (On(s)) {
        found = s;
        ++n;
      }
    return n == 1 ? found : "";
  }
};

TEST(GameOptions, AFreshInstallShowsTheDefaults) {
  World w;
  Menu m(w);
  w.Frame(kFrame);
  EXPECT_EQ(m.Shown({"Kmh", "Mph"}), "Kmh");
  EXPECT_EQ(m.Shown({"ShadowOn", "ShadowOff"}), "ShadowOn");
  EXPECT_EQ(m.Shown({"DamageOn", "DamageOff"}), "DamageOn");
  EXPECT_EQ(m.Shown({"DirtOn", "DirtOff"}), "DirtOn");
  EXPECT_EQ(m.Shown({"BlurOn", "BlurOff"}), "BlurOff");
  EXPECT_FALSE(m.On("BlurPanel"));
  EXPECT_TRUE(m.On("BlackPanel")) << "plain dark panels";
  EXPECT_EQ(m.Shown({"Simulator", "Racing", "Drift"}), "Simulator");
  EXPECT_EQ(m.Shown({"PostOn", "PostOff"}), "PostOff");
  EXPECT_FALSE(m.post->enabled());
  EXPECT_EQ(m.Shown({"UltraLow", "Low", "Medium", "High"}), "High");
  EXPECT_EQ(m.Shown({"Keyboard", "Touch", "Gamepad"}), "Keyboard");
  EXPECT_EQ(w.log().Count("0"), 1u) << "the behaviour's digit";
  EXPECT_EQ(Prefs(w).size(), 0u) << "showing stores nothing";
}

TEST(GameOptions, EachOptionStoresItsKeyShowsItAndSaysSo) {
  struct Case {
    const char* op;
    Value arg;
    const char* key;
    int value;
    const char* shown;  // the indicator shown after it, "" none to check
    std::vector<const char*> set;
    const char* logged;  // "" none
  };
  const Case cases[] = {
      {"SetKMHMPH", 1, "UnitsIndicator", 1, "Mph", {"Kmh", "Mph"}, ""},
      {"CarShadowOFF", {}, "CarShadowSet", 0, "", {}, "Status0"},
      {"CarShadowOn", {}, "CarShadowSet", 1, "", {}, "Status1"},
      {"CarDamageOff", {}, "CarDamageSet", 0, "", {}, "Car Damage0"},
      {"CarDirtOff", {}, "CarDirtSet", 0, "", {}, "Car Dirt0"},
      {"BlurOn", {}, "BlurSet", 1, "", {}, "BlurSet1"},
      {"ChangeToRacing",
       {},
       "CarPhysicsGuiSet",
       1,
       "Racing",
       {"Simulator", "Racing", "Drift"},
       "Car PhysicsGui Changed to Racing"},
      {"ChangeToDrift",
       {},
       "CarPhysicsGuiSet",
       2,
       "Drift",
       {"Simulator", "Racing", "Drift"},
       "Car PhysicsGui Changed to Drift"},
      {"EnablePostProcessor", {}, "PostSet", 1, "PostOn", {"PostOn", "PostOff"}, ""},
      {"QualityLow", {}, "GraphicSet", 1, "Low", {"UltraLow", "Low", "Medium", "High"}, ""},
      {"QualityUltraLow", {}, "GraphicSet", 0, "UltraLow", {"UltraLow", "Low", "Medium", "High"}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.op);
    World w;
    Menu m(w);
    w.Frame(kFrame);
    ASSERT_TRUE(w.CallOperation(*m.o, k.op, k.arg));
    EXPECT_EQ(Prefs(w).GetInt(k.key, -1), k.value);
    if (*k.shown) {
      EXPECT_EQ(m.Shown(k.set), k.shown);
    }
    if (*k.logged) {
      EXPECT_TRUE(w.log().Contains(k.logged));
    }
  }
}

TEST(GameOptions, OptionsReachTheEngineAndTheVehiclePackageAtOnce) {
  World w;
  Menu m(w);
  w.Frame(kFrame);
  VehicleSettings& v = w.System<VehicleSettings>();
  m.o->SetKMHMPH(1);
  EXPECT_EQ(v.speedUnits(), VehicleSettings::kMph);
  m.o->SetKMHMPH(2);
  EXPECT_EQ(v.speedUnits(), VehicleSettings::kMph) << "2 is no unit: nothing changes";
  EXPECT_EQ(Prefs(w).GetInt("UnitsIndicator"), 1);
  m.o->InitBehavior(2);
  EXPECT_EQ(v.behaviourIndex(), VehicleSettings::kDrift);
  m.o->InitBehavior(3);
  EXPECT_EQ(v.behaviourIndex(), VehicleSettings::kDrift);
  m.o->SetControlType(2);
  EXPECT_EQ(v.controlType(), VehicleSettings::kGamepad);
  EXPECT_EQ(m.Shown({"Keyboard", "Touch", "Gamepad"}), "Gamepad");
  m.o->EnablePostProcessor();
  EXPECT_TRUE(m.post->enabled());
  m.o->QualityMedium();
  EXPECT_EQ(w.System<GraphicsQuality>().level(), 2);

  m.o->SetVolumeSFX(-20);
  m.o->SetVolumeCar(-6);
  float db = 0;
  EXPECT_TRUE(m.sfx->GetFloat("volumeSFX", db));
  EXPECT_FLOAT_EQ(db, -20);
  EXPECT_TRUE(m.car->GetFloat("volume", db));
  EXPECT_FLOAT_EQ(db, -6);
  EXPECT_FLOAT_EQ(m.sfx->GroupGain(m.sfx->FindGroup("SFX")), AudioMixer::DbToGain(-20));

  m.o->switchmenu(1);
  EXPECT_FALSE(m.On("Graphics"));
  EXPECT_TRUE(m.On("Sounds"));
  EXPECT_FALSE(m.On("GamePlay"));
  m.o->switchmenu(4);
  EXPECT_TRUE(m.On("Sounds")) << "not a page: nothing changes";
}

TEST(GameOptions, ChosenOptionsAreAppliedAgainWhenTheProgramStartsAgain) {
  TempDir save("options");
  World::Options opt;
  opt.dataDir = save.path();
  {
    World w(opt);
    Menu m(w);
    w.Frame(kFrame);
    m.o->SetKMHMPH(1);
    m.o->ChangeToDrift();
    m.o->InitBehavior(2);
    m.o->SetControlType(2);
    m.o->QualityLow();
    m.o->EnablePostProcessor();
    m.o->CarShadowOFF();
    m.o->SaveSett();
    w.Shutdown();
  }
  World w(opt);
  options::StartKeepers(w);  // as the game does before its first scene
  EXPECT_EQ(w.System<VehicleSettings>().speedUnits(), VehicleSettings::kMph);
  EXPECT_EQ(w.System<VehicleSettings>().behaviourIndex(), VehicleSettings::kDrift);
  EXPECT_EQ(w.System<VehicleSettings>().controlType(), VehicleSettings::kGamepad);
  EXPECT_EQ(w.System<GraphicsQuality>().level(), 1);
  Menu m(w);
  w.Frame(kFrame);
  EXPECT_EQ(m.Shown({"Kmh", "Mph"}), "Mph");
  EXPECT_EQ(m.Shown({"Simulator", "Racing", "Drift"}), "Drift");
  EXPECT_EQ(m.Shown({"UltraLow", "Low", "Medium", "High"}), "Low");
  EXPECT_EQ(m.Shown({"ShadowOn", "ShadowOff"}), "ShadowOff");
  EXPECT_EQ(m.Shown({"PostOn", "PostOff"}), "PostOn");
  EXPECT_FALSE(m.post->enabled()) << "wanted, but held off at the low level";
  m.o->QualityHigh();
  EXPECT_TRUE(m.post->enabled());
}

TEST(GameOptions, StoredIndicesBeyondTheirListsReadAsDefaultsAndTheOtherKeysStay) {
  World w;
  PreferenceStore& p = Prefs(w);
  p.SetInt("UnitsIndicator", 7);
  p.SetInt("CarPhysicsGuiSet", -1);
  p.SetInt("GraphicSet", 9);
  p.SetInt("ControlTypeSet", 5);
  p.SetInt("TouchControlSet", 4);
  p.SetInt("Money", 777);
  p.SetInt("3CarUnlocked", 1);
  Menu m(w);
  w.Frame(kFrame);
  EXPECT_EQ(m.Shown({"Kmh", "Mph"}), "Kmh");
  EXPECT_EQ(m.Shown({"Simulator", "Racing", "Drift"}), "Simulator");
  EXPECT_EQ(m.Shown({"UltraLow", "Low", "Medium", "High"}), "High");
  VehicleSettings& v = w.System<VehicleSettings>();
  EXPECT_EQ(v.speedUnits(), 0);
  EXPECT_EQ(v.behaviourIndex(), 0);
  EXPECT_EQ(v.controlType(), 0);
  EXPECT_EQ(v.touchControlType(), 0);
  for (const char* key :
       {"UnitsIndicator", "CarPhysicsGuiSet", "GraphicSet", "ControlTypeSet", "TouchControlSet"})
    EXPECT_FALSE(p.HasKey(key)) << key;
  EXPECT_EQ(p.GetInt("Money"), 777);
  EXPECT_EQ(p.GetInt("3CarUnlocked"), 1);
  EXPECT_TRUE(
      w.log().Contains("save data: \"GraphicSet\" held 9, which is not one of its 4 choices; the key is "
                       "removed and reads 3 again"));
}

TEST(GameOptions, DeletingAllDataStartsTheGameAsNew) {
  AssetDir dir;
  dir.Write("scenes/build.json", R"({"scenes": ["Garage"]})");
  dir.Write("scenes/Garage.json", R"({"entities": [{"name": "GarageRoot"}]})");
  World w(dir.Options());
  Menu m(w);
  m.o->Scene = "Garage";
  w.Frame(kFrame);
  PreferenceStore& p = Prefs(w);
  p.SetInt("Money", 12);
  p.SetInt("2CarUnlocked", 1);
  p.SetFloat("2CarTraveledDistance", 5000);
  m.o->SetKMHMPH(1);
  m.o->SetControlType(2);
  m.o->QualityUltraLow();
  m.o->DeleteAllData();
  EXPECT_EQ(p.size(), 0u);
  EXPECT_EQ(w.System<VehicleSettings>().speedUnits(), 0);
  EXPECT_EQ(w.System<VehicleSettings>().controlType(), 0);
  EXPECT_EQ(w.System<GraphicsQuality>().level(), GraphicsQuality::kDefaultLevel);
  w.Frame(kFrame);
  ASSERT_NE(w.scenes().activeScene(), nullptr);
  EXPECT_EQ(w.scenes().activeScene()->name(), "Garage");
  EXPECT_NE(w.Find("GarageRoot"), nullptr);
  EXPECT_EQ(p.size(), 0u) << "nothing is written back on the way";
}

// ---- the graphics quality -----------------------------------------------------------------

TEST(GraphicsQuality, EachLevelAppliesItsRowOverWhatTheSceneWasMadeWith) {
  World w;
  Entity* sun = w.CreateEntity("Sun");
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  auto* lamp = w.CreateEntity("Lamp")->AddComponent<Light>();
  lamp->shadows = LightShadows::None;
  Entity* camEntity = w.CreateEntity("Camera");
  auto* cam = camEntity->AddComponent<Camera>();
  cam->farClipPlane = 800;
  auto* bloom = camEntity->AddComponent<Bloom>();
  auto* smoke = w.CreateEntity("Smoke")->AddComponent<ParticleSystem>();
  smoke->maxParticles = 1000;
  GraphicsQuality& q = w.System<GraphicsQuality>();
  struct Row {
    int level;
    LightShadows sun;
    float far;
    int particles;
    bool bloom;
    int shadowMap;
    float shadowDistance;
  };
  const Row rows[] = {
      {0, LightShadows::None, 350, 250, false, 512, 20},
      {1, LightShadows::Hard, 600, 500, false, 512, 25},
      {2, LightShadows::Soft, 800, 750, true, 1024, 32},
      {3, LightShadows::Soft, 800, 1000, true, 1024, 40},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    ASSERT_TRUE(q.SetLevel(r.level));
    w.Frame(kFrame);
    EXPECT_EQ(light->shadows, r.sun);
    EXPECT_EQ(lamp->shadows, LightShadows::None);
    EXPECT_EQ(cam->farClipPlane, r.far);
    EXPECT_EQ(smoke->maxParticles, r.particles);
    EXPECT_EQ(bloom->enabled(), r.bloom);
    EXPECT_EQ(w.System<RenderSettings>().shadowMapSize, r.shadowMap);
    EXPECT_EQ(w.System<RenderSettings>().shadowDistance, r.shadowDistance);
  }
  EXPECT_FALSE(q.SetLevel(4));
  EXPECT_EQ(q.level(), 3);

  // What something else changes becomes the designed value; new objects get the level.
  q.SetLevel(1);
  cam->farClipPlane = 200;
  w.Frame(kFrame);
  q.SetLevel(3);
  EXPECT_EQ(cam->farClipPlane, 200);
  q.SetLevel(0);
  auto* sparks = w.CreateEntity("Sparks")->AddComponent<ParticleSystem>();
  sparks->maxParticles = 100;
  w.Frame(kFrame);
  EXPECT_EQ(sparks->maxParticles, 25);
}

TEST(GraphicsQuality, TheLevelComesFromTheSaveDataWhenTheGameStarts) {
  World w;
  Prefs(w).SetInt("GraphicSet", 0);
  auto* smoke = w.CreateEntity("Smoke")->AddComponent<ParticleSystem>();
  smoke->maxParticles = 400;
  options::StartKeepers(w);
  w.Frame(kFrame);
  EXPECT_EQ(w.System<GraphicsQuality>().level(), 0);
  EXPECT_EQ(smoke->maxParticles, 100);
  // The stored level is the renderer's picture level too, and a new one set goes there.
  EXPECT_EQ(Quality(w).level(), 0);
  EXPECT_FALSE(Quality(w).needsMeasure());
  w.System<GraphicsQuality>().SetLevel(2);
  EXPECT_EQ(Quality(w).level(), 2);
  EXPECT_EQ(Quality(w).settings(), RenderQuality::Levels()[2]);
}

TEST(GraphicsQuality, AFirstStartTakesAndStoresTheLevelTheWindowMeasured) {
  World w;
  options::StartKeepers(w);
  w.Frame(kFrame);
  ASSERT_TRUE(Quality(w).needsMeasure());
  EXPECT_FALSE(Prefs(w).HasKey("GraphicSet"));
  // The window's measure of its first frames: a slow software renderer.
  Quality(w).PickFromFrameTime(0.2f, true);
  w.Frame(kFrame);
  EXPECT_EQ(w.System<GraphicsQuality>().level(), Quality(w).level());
  EXPECT_LE(Quality(w).level(), 1);
  EXPECT_EQ(Prefs(w).GetInt("GraphicSet", -1), Quality(w).level());
}

// ---- the driving scene's options ----------------------------------------------------------

struct DriveMenu {
  World& w;
  SceneSettingsLoader* s = nullptr;
  std::map<std::string, Entity*> at;
  std::vector<PostProcessing*> posts;
  explicit DriveMenu(World& world, int cameras = 2) : w(world) {
    Entity* root = w.CreateEntity("DriveOptions");
    s = root->AddComponent<SceneSettingsLoader>();
    auto make = [&](const char* name, EntityRef& field) {
      Entity* e = w.CreateEntity(name, root);
      at[name] = e;
      field = e;
    };
    make("Simulator", s->SimulatorIndicator);
    make("Racing", s->RacingIndicator);
    make("Drift", s->DriftIndicator);
    make("Blur", s->BlurPanel);
    make("Blur1", s->BlurPanel1);
    make("Blur2", s->BlurPanel2);
    make("GamePlay", s->GamePlayMenu);
    make("Controller", s->ControllerMenu);
    make("Weather", s->WeatherMenu);
    make("Graphic", s->GraphicMenu);
    make("PostOn", s->PostOn);
    make("PostOff", s->PostOff);
    make("ShadowOn", s->CarShadowIndicatorOn);
    make("ShadowOff", s->CarShadowIndicatorOff);
    for (int i = 0; i < cameras; ++i) {
      Entity* c = w.CreateEntity("Cam" + std::to_string(i));
      c->AddComponent<Camera>();
      posts.push_back(c->AddComponent<PostProcessing>());
      s->PostProcessorCamera.push_back(c);
    }
    for (int i = 0; i < 6; ++i) {
      auto f = std::make_shared<PostProcessProfile>();
      f->name = "filter" + std::to_string(i + 1);
      (i == 0   ? s->Filter1
       : i == 1 ? s->Filter2
       : i == 2 ? s->Filter3
       : i == 3 ? s->Filter4
       : i == 4 ? s->Filter5
                : s->Filter6) = f;
    }
  }
  bool On(const char* n) const { return at.at(n)->activeSelf(); }
};

TEST(SceneSettingsLoader, TheStoredDisplayOptionsApplyWhenTheDrivingSceneStarts) {
  World w;
  Prefs(w).SetInt("CarPhysicsGuiSet", 2);
  Prefs(w).SetInt("BlurSet", 1);
  Prefs(w).SetInt("CarShadowSet", 0);
  Prefs(w).SetInt("PostSet", 1);
  DriveMenu d(w);
  w.Frame(kFrame);
  EXPECT_TRUE(d.On("Drift"));
  EXPECT_FALSE(d.On("Simulator"));
  EXPECT_TRUE(d.On("Blur") && d.On("Blur1") && d.On("Blur2"));
  EXPECT_TRUE(d.On("ShadowOff"));
  EXPECT_FALSE(d.On("ShadowOn"));
  EXPECT_TRUE(d.On("PostOn"));
  EXPECT_FALSE(d.On("PostOff"));
  for (PostProcessing* p : d.posts) EXPECT_TRUE(p->enabled());
  EXPECT_EQ(w.log().Count("2"), 0u) << "no log line here";

  // Off, and with no cameras the post indicators stay as the scene has them.
  World w2;
  DriveMenu e(w2, 0);
  w2.Frame(kFrame);
  EXPECT_FALSE(e.On("Blur"));
  EXPECT_TRUE(e.On("ShadowOn"));
  EXPECT_TRUE(e.On("PostOn"));
  EXPECT_TRUE(e.On("PostOff"));
}

TEST(SceneSettingsLoader, DrivingSceneControls) {
  World w;
  DriveMenu d(w);
  w.Frame(kFrame);
  VehicleSettings& v = w.System<VehicleSettings>();
  d.s->SetBehavior(1);
  EXPECT_EQ(v.behaviourIndex(), 0) << "chosen, not yet applied";
  ASSERT_TRUE(w.CallOperation(*d.s, "InitBehavior"));
  EXPECT_EQ(v.behaviourIndex(), 1);
  ASSERT_TRUE(w.CallOperation(*d.s, "InitBehaviorIndex", 2));
  EXPECT_EQ(v.behaviourIndex(), 2);
  d.s->InitBehavior(3);
  EXPECT_EQ(v.behaviourIndex(), 2);
  for (int t : {3, 1}) {
    d.s->SetMobileController(t);
    EXPECT_EQ(v.touchControlType(), t);
  }
  d.s->SetMobileController(4);
  EXPECT_EQ(v.touchControlType(), 1);
  EXPECT_EQ(Prefs(w).GetInt("TouchControlSet"), 1);

  d.s->FilterSwitchet(6);
  for (PostProcessing* p : d.posts) EXPECT_EQ(p->profile, nullptr);
  d.s->FilterSwitchet(0);
  for (PostProcessing* p : d.posts) EXPECT_EQ(p->profile, d.s->Filter1);
  EXPECT_EQ(w.log().Count("filter1"), 2u) << "once per camera";
  d.s->FilterSwitchet(5);
  EXPECT_EQ(d.posts[1]->profile, d.s->Filter6);

  d.s->switchmenu(2);
  EXPECT_TRUE(d.On("Weather"));
  EXPECT_FALSE(d.On("GamePlay") || d.On("Controller") || d.On("Graphic"));
  d.s->SetKMHMPH(1);
  EXPECT_EQ(v.speedUnits(), 1);
  d.s->EnablePostProcessor();
  EXPECT_EQ(Prefs(w).GetInt("PostSet"), 1);
  for (PostProcessing* p : d.posts) EXPECT_TRUE(p->enabled());
  d.s->CarShadowOFF();
  EXPECT_EQ(Prefs(w).GetInt("CarShadowSet", -1), 0);
  d.s->QualityUltraLow();
  EXPECT_EQ(Prefs(w).GetInt("GraphicSet", -1), 0);
  for (PostProcessing* p : d.posts) EXPECT_FALSE(p->enabled());
}

// ---- the small components -----------------------------------------------------------------

TEST(MeshShadowEnable, TheShadowOptionAppliesWhenTheCarStarts) {
  for (int option : {1, 0}) {
    SCOPED_TRACE(option);
    World w;
    Prefs(w).SetInt("CarShadowSet", option);
    Entity* car = w.CreateEntity("Car");
    Entity* body = w.CreateEntity("Body", car);
    auto* bodyMesh = body->AddComponent<MeshRenderer>();
    auto* doorMesh = w.CreateEntity("Door", body)->AddComponent<MeshRenderer>();
    auto* wheel = w.CreateEntity("WheelShadow", car)->AddComponent<MeshRenderer>();
    auto* m = car->AddComponent<MeshShadowEnable>();
    m->CarMesh = {body};
    m->WheelMesh = {&wheel->entity()};
    w.Frame(kFrame);
    const ShadowCastingMode want = option == 1 ? ShadowCastingMode::On : ShadowCastingMode::Off;
    EXPECT_EQ(bodyMesh->shadowCastingMode, want);
    EXPECT_EQ(doorMesh->shadowCastingMode, want);
    EXPECT_EQ(wheel->enabled(), option == 1);
    if (option == 1) {
      EXPECT_EQ(wheel->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
    }
    // Changed mid-drive: the car keeps its shadows until it is replaced.
    Prefs(w).SetInt("CarShadowSet", 1 - option);
    w.Frame(kFrame);
    EXPECT_EQ(bodyMesh->shadowCastingMode, want);
  }
}

TEST(PostProccesEnabler, TheCameraTakesThePostOptionAtStart) {
  for (int option : {1, 0}) {
    World w;
    Prefs(w).SetInt("PostSet", option);
    Entity* cam = w.CreateEntity("Camera");
    cam->AddComponent<Camera>();
    auto* post = cam->AddComponent<PostProcessing>();
    post->SetEnabled(option == 0);
    cam->AddComponent<PostProccesEnabler>()->PostProcessorCamera = cam;
    w.Frame(kFrame);
    EXPECT_EQ(post->enabled(), option == 1);
  }
}

TEST(CameraLoadOptions, BloomFollowsTheKeyEveryFrameAndOtherValuesLeaveIt) {
  World w;
  Entity* cam = w.CreateEntity("Camera");
  cam->AddComponent<Camera>();
  auto* bloom = cam->AddComponent<Bloom>();
  cam->AddComponent<CameraLoadOptions>()->Bloom = bloom;
  w.Frame(kFrame);
  EXPECT_FALSE(bloom->enabled()) << "the default 0";
  Prefs(w).SetInt("Bloom", 1);
  w.Frame(kFrame);
  EXPECT_TRUE(bloom->enabled());
  Prefs(w).SetInt("Bloom", 2);
  w.Frame(kFrame);
  EXPECT_TRUE(bloom->enabled());
  Prefs(w).SetInt("Bloom", 0);
  w.Frame(kFrame);
  EXPECT_FALSE(bloom->enabled());
}

TEST(VolumeSettings, EachSliderMovesItsSourcesVolume) {
  World w;
  auto* music = w.CreateEntity("Music")->AddComponent<AudioSource>();
  auto* fx = w.CreateEntity("Effects")->AddComponent<AudioSource>();
  auto* ms = w.CreateEntity("MusicSlider")->AddComponent<Slider>();
  auto* es = w.CreateEntity("EffectsSlider")->AddComponent<Slider>();
  auto* v = w.CreateEntity("Volumes")->AddComponent<VolumeSettings>();
  v->musicVolume = ms;
  v->effectsVolume = es;
  v->musicPlayer = music;
  v->effectsPlayer = fx;
  w.Frame(kFrame);
  ms->SetValue(0.25f);
  es->SetValue(0.6f);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  EXPECT_FLOAT_EQ(fx->volume, 0.6f);
  EXPECT_EQ(Prefs(w).size(), 0u) << "nothing is stored";
}

}  // namespace
}  // namespace kc::test
